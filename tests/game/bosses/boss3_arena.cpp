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

void Boss3Arena::face(float me, float him) {
    if ((him < me) != (animator("Player").getFloat("MoveDir") < 0)) press(him < me ? Key::Left : Key::Right, 1);
}

void Boss3Arena::strikeOnce() { press(health().DefPoints > 0 ? Key::Backspace : Key::Space, 20); }

bool Boss3Arena::fight(const std::function<bool()>& done, float seconds, int* glides) {
    const std::uint64_t end = s->engine().time().frameCount() + static_cast<std::uint64_t>(seconds * kSecond);
    while (!done()) {
        if (s->engine().time().frameCount() >= end || playerHealth().HP <= 0) return false;
        const float me = x("Player"), him = x("Boss3");
        const float gap = std::abs(him - me);
        if (winding() && gap >= 3.0f && gap < 7.0f && idle()) {
            // Too far to glide through him: out of his reach (4.5 at the most) for the wind-up.
            press(him < me ? Key::Right : Key::Left, 40);
            continue;
        }
        if (winding() && gap < 3.0f && idle()) {
            // A cut while he lifts the glaive, if he has only begun, then through him before the
            // blow falls: the glide makes the player immune on its way.
            face(me, him);
            if (gap < 2.0f && animator("Boss3").normalizedTime() < 0.2f) strikeOnce();
            press(Key::Down, 1);
            if (glides) ++*glides;
            waitFor([&] { return !winding() || done(); }, 2.0f);
            continue;
        }
        if (gap < 2.0f && idle() && !winding() && !director().started) {
            face(me, him);
            strikeOnce();
            continue;
        }
        if (gap >= 2.0f && idle() && !winding()) {
            press(him < me ? Key::Left : Key::Right, 6);
            continue;
        }
        s->step();
    }
    return true;
}

bool Boss3Arena::slug(const std::function<bool()>& done, float seconds) {
    const std::uint64_t end = s->engine().time().frameCount() + static_cast<std::uint64_t>(seconds * kSecond);
    while (!done()) {
        if (s->engine().time().frameCount() >= end || playerHealth().HP <= 0) return false;
        const float me = x("Player"), him = x("Boss3");
        if (!idle()) {
            s->step();
        } else if (std::abs(him - me) >= 2.0f) {
            press(him < me ? Key::Left : Key::Right, 6);
        } else {
            face(me, him);
            strikeOnce();
        }
    }
    return true;
}

}  // namespace boss3_arena
