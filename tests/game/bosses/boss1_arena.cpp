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
    animator("Boss1").setTrigger("Start");
    at("Boss1/Hit").setActive(true);
    at("Boss1").getComponent<game::Enemy_0>()->setEnabled(true);
}

bool Boss1Arena::fight(const std::function<bool()>& done, float seconds, int* glides) {
    const auto idle = [&] { return state("Player") == "Idle"; };
    const auto face = [&](float me, float him) {
        if ((him < me) != (animator("Player").getFloat("MoveDir") < 0)) press(him < me ? Key::Left : Key::Right, 1);
    };
    const std::uint64_t end = s->engine().time().frameCount() + static_cast<std::uint64_t>(seconds * kSecond);
    while (!done()) {
        if (s->engine().time().frameCount() >= end || playerHealth().HP <= 0) return false;
        const float me = x("Player"), him = x("Boss1");
        const float gap = std::abs(him - me);
        if (winding() && gap >= 3.0f && gap < 6.0f && idle()) {
            // Too far to glide through him: out of his reach for the wind-up.
            press(him < me ? Key::Right : Key::Left, 30);
            continue;
        }
        if (winding() && gap < 3.0f && idle()) {
            // Through him before the blow falls: the glide makes the player immune on its way.
            face(me, him);
            press(Key::Down, 1);
            if (glides) ++*glides;
            waitFor([&] { return !winding() || done(); }, 2.0f);
            continue;
        }
        if (gap < 2.0f && idle() && !winding() && director().started == false) {
            face(me, him);
            press(health().DefPoints > 0 ? Key::Backspace : Key::Space, 20);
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

}  // namespace boss1_arena
