#include "game/bosses/boss2_hp_manager.h"
#include "game/bosses/boss_2.h"
#include "game/bosses/boss_2_events.h"
#include "game/bosses/boss_data.h"
#include "game/register.h"

namespace game {

void registerBossesComponents(engine::TypeRegistry& registry) {
    registry.add<BossData>("BossData");
    registry.add<Boss2HPManager>("Boss2HPManager");
    registry.add<Boss_2>("Boss_2");
    registry.add<Boss_2Events>("Boss_2Events");
}

}  // namespace game
