#include "game/register.h"

namespace game {

void registerEnemiesComponents(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
