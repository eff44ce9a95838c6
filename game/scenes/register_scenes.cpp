#include "game/register.h"

namespace game {

void registerScenesComponents(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
