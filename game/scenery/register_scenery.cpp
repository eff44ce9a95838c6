#include "game/register.h"
#include "game/scenery/camera_movement.h"

namespace game {

void registerSceneryComponents(engine::TypeRegistry& registry) { registry.add<CameraMovement>("CameraMovement"); }

}  // namespace game
