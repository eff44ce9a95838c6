#include "game/register.h"

namespace game {

void registerRewindComponents(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
