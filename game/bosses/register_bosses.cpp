#include "game/bosses/boss2_hp_manager.h"
#include "game/bosses/boss_data.h"
#include "game/register.h"

namespace game {

void registerBossesComponents(engine::TypeRegistry& registry) {
    registry.add<BossData>("BossData");
    registry.add<Boss2HPManager>("Boss2HPManager");
}

}  // namespace game
