/*
 * Fills the type registry by passing it through each subsystem's registration function in turn; a
 * subsystem's components reach the registry through its call here.
 */
#include "game/register.h"

namespace game {

void registerComponents(engine::TypeRegistry& registry) {
    registerPlayerComponents(registry);
    registerUiComponents(registry);
    registerAudioComponents(registry);
    registerSceneryComponents(registry);
    registerAnimationEventsComponents(registry);
    registerEnemiesComponents(registry);
    registerRewindComponents(registry);
    registerScenesComponents(registry);
    registerBossesComponents(registry);
    registerTutorialComponents(registry);
}

}  // namespace game
