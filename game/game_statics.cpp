/*
 * Sets each flag and singleton reference by hand, so a static added elsewhere in the game needs
 * its own line here to be reset.
 */
#include "game/game_statics.h"

#include "game/audio/audio_manager.h"
#include "game/player/player_cant_attack.h"
#include "game/rewind/rewind_controller.h"
#include "game/ui/transition_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

void resetStatics() {
    UIManager::IsPaused = false;
    RewindController::_isRewind = false;
    RewindController::_instance.reset();
    TransitionController::Instance.reset();
    AudioManager::AM.reset();
    PlayerCantAttack::instance = false;
}

}  // namespace game
