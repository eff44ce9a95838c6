#include "game/register.h"

namespace game {

void registerTutorialComponents(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
