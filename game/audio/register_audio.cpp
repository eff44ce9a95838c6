#include "game/register.h"

namespace game {

void registerAudioComponents(engine::TypeRegistry& /*registry*/) {}

}  // namespace game
