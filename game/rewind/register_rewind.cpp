#include "game/register.h"
#include "game/rewind/rewind_controller.h"

namespace game {

void registerRewindComponents(engine::TypeRegistry& registry) { registry.add<RewindController>("RewindController"); }

}  // namespace game
