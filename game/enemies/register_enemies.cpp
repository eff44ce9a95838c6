#include "game/enemies/death_trigger.h"
#include "game/enemies/destroy_over_lifetime.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_place.h"
#include "game/register.h"

namespace game {

void registerEnemiesComponents(engine::TypeRegistry& registry) {
    registry.add<EnemyData>("EnemyData");
    registry.add<EnemyPlace>("EnemyPlace");
    registry.add<DeathTrigger>("DeathTrigger");
    registry.add<DestroyOverLifetime>("DestroyOverLifetime");
}

}  // namespace game
