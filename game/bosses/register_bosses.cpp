/*
 * Puts the nine boss component types of this directory into the type registry, each under a string
 * spelled exactly like its class. The function keeps no state and only fills the registry it is
 * given. A further boss component needs both its include and its own add line here.
 */
#include "game/bosses/boss2_hp_manager.h"
#include "game/bosses/boss_2.h"
#include "game/bosses/boss_2_events.h"
#include "game/bosses/boss_4_bird.h"
#include "game/bosses/boss_4_bird_movement.h"
#include "game/bosses/boss_4_silhuette.h"
#include "game/bosses/boss_4_sword.h"
#include "game/bosses/boss_4_sword_movement.h"
#include "game/bosses/boss_data.h"
#include "game/register.h"

namespace game {

void registerBossesComponents(engine::TypeRegistry& registry) {
    registry.add<BossData>("BossData");
    registry.add<Boss2HPManager>("Boss2HPManager");
    registry.add<Boss_2>("Boss_2");
    registry.add<Boss_2Events>("Boss_2Events");
    registry.add<Boss_4_Bird>("Boss_4_Bird");
    registry.add<Boss_4_Bird_Movement>("Boss_4_Bird_Movement");
    registry.add<Boss_4_Sword>("Boss_4_Sword");
    registry.add<Boss_4_Sword_Movement>("Boss_4_Sword_Movement");
    registry.add<Boss_4_Silhuette>("Boss_4_Silhuette");
}

}  // namespace game
