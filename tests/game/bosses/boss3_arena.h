#pragma once
// The Hour-Keeper's arena on its own (tests/fixtures/boss3 on the game's content; see
// boss_arena.h), and two players' plans that fight him.

#include <functional>

#include "tests/game/bosses/boss_arena.h"

namespace boss3_arena {

using boss_arena::kDt;
using boss_arena::kSecond;

class Boss3Arena : public boss_arena::BossArena {
protected:
    Boss3Arena() : BossArena("Boss3") {}
    static void SetUpTestSuite() { makeContent("boss3/scenes/Boss3Arena.json"); }

    /// The arena as an ordinary one, so that walking in starts no introduction.
    void ordinaryArena();
    /// Opens the fight as his introduction does, without it: he stands on the ground at `where`,
    /// landed, with his health and bar, his body in the physics, his brain on and the player
    /// counted in his arena.
    void wakeBoss(float where);
    /// The careful player's plan against him (BossArena::fight): his thrust reaches 4.5, so he
    /// steps out to 7 units for 40 frames, and he takes a cut as the boss only begins a blow.
    bool fight(const std::function<bool()>& done, float seconds, int* glides = nullptr) {
        return BossArena::fight({7.0f, 40, true}, done, seconds, glides);
    }
};

}  // namespace boss3_arena
