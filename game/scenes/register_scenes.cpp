/*
 * Adds the scene components to the engine's type registry, each under the same name as its class;
 * sky_event offers free functions, so it has no entry.
 */
#include "game/register.h"
#include "game/scenes/boss_place.h"
#include "game/scenes/level1.h"
#include "game/scenes/level3.h"
#include "game/scenes/level_event_trigger.h"
#include "game/scenes/scene_manager.h"

namespace game {

void registerScenesComponents(engine::TypeRegistry& registry) {
    registry.add<BossPlace>("BossPlace");
    registry.add<Level1>("Level1");
    registry.add<Level3>("Level3");
    registry.add<LevelEventTrigger>("LevelEventTrigger");
    registry.add<SceneManager>("SceneManager");
}

}  // namespace game
