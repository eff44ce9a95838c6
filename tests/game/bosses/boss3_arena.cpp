/*
 * Readies the fixture's arena and boss for a fight by setting their components directly. The tests
 * call ordinaryArena first, step a frame, place the player, and only then wake the boss.
 */
#include "tests/game/bosses/boss3_arena.h"

#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"

namespace boss3_arena {

using engine::Key;

void Boss3Arena::ordinaryArena() { at("Boss Arena").getComponent<game::EnemyPlace>()->bossType = 0; }

// If he isn't in Idle within 3 seconds, the ASSERT returns from this function alone, before the
// brain is switched on; callers wrap the call in ASSERT_NO_FATAL_FAILURE so that they stop too.
void Boss3Arena::wakeBoss(float where) {
    at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer = true;
    at("Boss3").transform().setPosition({where, 0.02f, 0});
    engine::Rigidbody2D& body = *at("Boss3").getComponent<engine::Rigidbody2D>();
    body.setBodyType(engine::BodyType::Dynamic);
    body.setSimulated(true);
    animator("Boss3").setTrigger("Start");
    at("Boss3/Hit").setActive(true);
    // Landed before his brain wakes: the attacks are taken from Idle and Walk only.
    ASSERT_TRUE(waitFor([&] { return state("Boss3") == "Idle"; }, 3.0f)) << "he never lands";
    at("Boss3").getComponent<game::Enemy_0>()->setEnabled(true);
}

}  // namespace boss3_arena
