/*
 * Enters the sound components in the type registry under the names that content refers to them by.
 */
#include "game/audio/audio_manager.h"
#include "game/audio/territorial_sound_manager.h"
#include "game/register.h"

namespace game {

void registerAudioComponents(engine::TypeRegistry& registry) {
    registry.add<AudioManager>("AudioManager");
    registry.add<TerritorialSoundManager>("TerritorialSoundManager");
}

}  // namespace game
