/*
 * Puts the boss straight into the fighting state by hand, and supplies the glide that the careful
 * player's plan uses against missiles. dodgeMissile reads the world afresh on each call and keeps
 * nothing between calls.
 */
#include "tests/game/bosses/boss4_arena.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/bosses/boss_4_bird_movement.h"
#include "game/bosses/boss_4_sword_movement.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"

namespace boss4_arena {

void Boss4Arena::ordinaryArena() { at("Boss Arena").getComponent<game::EnemyPlace>()->bossType = 0; }

// A failed wait returns from here only, leaving his brain off, so callers wrap this in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void Boss4Arena::wakeBoss(float where) {
    at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer = true;
    at("Boss4").transform().setPosition({where, 0.02f, 0});
    animator("Boss4").setTrigger("Start");
    at("Boss4/Hit").setActive(true);
    // Arrived before his brain wakes: the attacks are taken from Idle and Walk only.
    ASSERT_TRUE(waitFor([&] { return state("Boss4") == "Idle"; }, 3.0f)) << "he never arrives";
    at("Boss4").getComponent<game::Enemy_0>()->setEnabled(true);
}

bool Boss4Arena::dodgeMissile() {
    constexpr float kDodgeReach = 4.0f;
    if (state("Player") != "Idle") return false;
    // Measured from 1 unit above his origin: a missile 3 left of that point and 1 over it, heading
    // right, gives d of about 3.16 and a positive dot product, so it counts.
    const engine::Vec3 me = at("Player").transform().position() + engine::Vec3(0, 1, 0);
    bool near = false;
    const auto threat = [&](const engine::Transform& t, engine::Vec2 heading) {
        const engine::Vec3 to = me - t.position();
        const float d = std::sqrt(to.x * to.x + to.y * to.y);
        // Coming his way (the heading points at him) and close.
        if (d < kDodgeReach && to.x * heading.x + to.y * heading.y > 0.0f) near = true;
    };
    for (game::Boss_4_Bird_Movement* bird : s->world().findObjectsOfType<game::Boss_4_Bird_Movement>())
        threat(bird->transform(), bird->transform().right() * -1.0f);
    // Swords not yet launched are skipped, or he would glide too early.
    for (game::Boss_4_Sword_Movement* sword : s->world().findObjectsOfType<game::Boss_4_Sword_Movement>())
        if (sword->IsStarted) threat(sword->transform(), sword->transform().up() * -1.0f);
    if (!near) return false;
    press(engine::Key::Down, 1);
    return true;
}

}  // namespace boss4_arena
