/*
 * Adds the concrete enemy components to the engine's type registry, each under a string equal to
 * its class name.
 */
#include "game/enemies/archer.h"
#include "game/enemies/arrow.h"
#include "game/enemies/attack_41.h"
#include "game/enemies/attack_52.h"
#include "game/enemies/death_trigger.h"
#include "game/enemies/destroy_over_lifetime.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/enemies/enemy_place.h"
#include "game/enemies/enemy_witch.h"
#include "game/enemies/raven.h"
#include "game/register.h"

namespace game {

void registerEnemiesComponents(engine::TypeRegistry& registry) {
    // The name is a separate string, so renaming a C++ class leaves the registered name as it was
    // until the string is changed too.
    registry.add<EnemyData>("EnemyData");
    registry.add<EnemyPlace>("EnemyPlace");
    registry.add<DeathTrigger>("DeathTrigger");
    registry.add<DestroyOverLifetime>("DestroyOverLifetime");
    registry.add<EnemyHPManager>("EnemyHPManager");
    registry.add<Enemy_0>("Enemy_0");
    registry.add<Enemy_Witch>("Enemy_Witch");
    registry.add<Archer>("Archer");
    registry.add<Arrow>("Arrow");
    registry.add<Raven>("Raven");
    registry.add<Attack_41>("Attack_41");
    registry.add<Attack_52>("Attack_52");
}

}  // namespace game
