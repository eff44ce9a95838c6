#include "engine/hud/register_hud.h"

#include "engine/hud/canvas.h"
#include "engine/hud/hud_button.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_navigation.h"
#include "engine/hud/hud_rect.h"
#include "engine/hud/hud_slider.h"
#include "engine/hud/hud_text.h"
#include "engine/reflect/registry.h"

namespace engine {

void registerHudTypes(TypeRegistry& registry) {
    registry.add<Canvas>("Canvas");
    registry.add<HudRect>("HudRect");
    // Before HudSlider, whose fill field refers to it.
    registry.add<HudImage>("HudImage");
    registry.add<HudText>("HudText");
    registry.add<HudSlider>("HudSlider");
    registry.add<HudButton>("HudButton");
    // After HudButton, which its `first` field refers to.
    registry.add<HudNavigation>("HudNavigation");
}

}  // namespace engine
