/*
 * Adds the rewind recorder and the component that enrols objects with it to the registry.
 */
#include "game/register.h"
#include "game/rewind/rewind_controller.h"
#include "game/rewind/subscribe.h"

namespace game {

void registerRewindComponents(engine::TypeRegistry& registry) {
    registry.add<RewindController>("RewindController");
    registry.add<Subscribe>("Subscribe");
}

}  // namespace game
