#include "game/register.h"

namespace game {

void registerUiComponents(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
