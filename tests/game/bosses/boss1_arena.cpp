/*
 * Puts the arena into a chosen state by writing straight to its objects and components, without
 * stepping a frame.
 */
#include "tests/game/bosses/boss1_arena.h"

#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"

namespace boss1_arena {

using engine::Key;

void Boss1Arena::ordinaryArena() { at("Boss Arena").getComponent<game::EnemyPlace>()->bossType = 0; }

void Boss1Arena::wakeBoss(float where) {
    at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer = true;
    at("Boss1").transform().setPosition({where, 0.02f, 0});
    // He loads in the state "Hidden", and this trigger is what brings him out.
    animator("Boss1").setTrigger("Start");
    at("Boss1/Hit").setActive(true);
    at("Boss1").getComponent<game::Enemy_0>()->setEnabled(true);
}

}  // namespace boss1_arena
