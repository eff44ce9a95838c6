#include "game/register.h"

namespace game {

void registerBossesComponents(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
