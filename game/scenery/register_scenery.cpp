#include "game/register.h"
#include "game/scenery/camera_movement.h"
#include "game/scenery/level4_thunder.h"

namespace game {

void registerSceneryComponents(engine::TypeRegistry& registry) {
    registry.add<CameraMovement>("CameraMovement");
    registry.add<Level4Thunder>("Level4Thunder");
}

}  // namespace game
