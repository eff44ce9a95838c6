/*
 * Ties each UI component type to a string name in the type registry. The strings are lookup keys
 * independent of the C++ names, so renaming a class must not change its string by accident.
 */
#include "game/register.h"
#include "game/ui/button_click.h"
#include "game/ui/common_on_screen_control.h"
#include "game/ui/fps_counter.h"
#include "game/ui/keyboard_controls.h"
#include "game/ui/menu.h"
#include "game/ui/transition_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

void registerUiComponents(engine::TypeRegistry& registry) {
    registry.add<UIManager>("UIManager");
    registry.add<TransitionController>("TransitionController");
    registry.add<FPSCounter>("FPSCounter");
    registry.add<CommonOnScreenControl>("CommonOnScreenControl");
    registry.add<KeyboardControls>("KeyboardControls");
    registry.add<Menu>("Menu");
    registry.add<ButtonClick>("ButtonClick");
}

}  // namespace game
