#include "tests/game/bosses/boss4_arena.h"

#include "engine/core/engine.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"

namespace boss4_arena {

void Boss4Arena::ordinaryArena() { at("Boss Arena").getComponent<game::EnemyPlace>()->bossType = 0; }

void Boss4Arena::wakeBoss(float where) {
    at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer = true;
    at("Boss4").transform().setPosition({where, 0.02f, 0});
    animator("Boss4").setTrigger("Start");
    at("Boss4/Hit").setActive(true);
    // Arrived before his brain wakes: the attacks are taken from Idle and Walk only.
    ASSERT_TRUE(waitFor([&] { return state("Boss4") == "Idle"; }, 3.0f)) << "he never arrives";
    at("Boss4").getComponent<game::Enemy_0>()->setEnabled(true);
}

}  // namespace boss4_arena
