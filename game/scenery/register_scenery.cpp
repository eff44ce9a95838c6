#include "game/register.h"

namespace game {

void registerSceneryComponents(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
