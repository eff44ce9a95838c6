#pragma once
// The Storm Herald's arena on its own (tests/fixtures/boss4 on the game's content; see
// boss_arena.h), and two players' plans that fight him.

#include <functional>

#include "tests/game/bosses/boss_arena.h"

namespace boss4_arena {

using boss_arena::kDt;
using boss_arena::kSecond;

class Boss4Arena : public boss_arena::BossArena {
protected:
    Boss4Arena() : BossArena("Boss4") {}
    static void SetUpTestSuite() { makeContent("boss4/scenes/Boss4Arena.json"); }

    /// The arena as an ordinary one, so that walking in starts no introduction.
    void ordinaryArena();
    /// Opens the fight as his introduction does, without it: he stands on the ground at `where`,
    /// arrived, with his health and bar, his brain on and the player counted in his arena.
    void wakeBoss(float where);
    /// The careful player's plan against him (BossArena::fight): his cleave reaches 3.5, so he
    /// steps out to 6 units for 30 frames; and he glides through a crow or a falling sword that
    /// is about to reach him (dodgeMissile).
    bool fight(const std::function<bool()>& done, float seconds, int* glides = nullptr) {
        return BossArena::fight({6.0f, 30, false}, done, seconds, glides, [this] { return dodgeMissile(); });
    }
    /// When a crow or a launched sword is within 4 units of the player and coming at him,
    /// and he stands ready: a glide (immune on its way). Whether it took the turn.
    bool dodgeMissile();
};

}  // namespace boss4_arena
