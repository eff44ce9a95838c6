/*
 * Sets the arena's flag, then enables the boss's brain; no frame is stepped, so callers step.
 */
#include "tests/game/bosses/boss0_arena.h"

#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"

namespace boss0_arena {

void Boss0Arena::wakeBoss() {
    at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer = true;
    at("Boss0").getComponent<game::Enemy_0>()->setEnabled(true);
}

}  // namespace boss0_arena
