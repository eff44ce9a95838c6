#include "game/register.h"

namespace game {

void registerAnimationEventsComponents(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
