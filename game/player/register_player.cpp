#include "game/register.h"

namespace game {

void registerPlayerComponents(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
