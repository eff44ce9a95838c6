#pragma once
// The reaper's arena on its own (tests/fixtures/boss1 on the game's content; see boss_arena.h),
// and a player's plan that fights him.

#include <functional>

#include "tests/game/bosses/boss_arena.h"

namespace boss1_arena {

using boss_arena::kDt;
using boss_arena::kSecond;

class Boss1Arena : public boss_arena::BossArena {
protected:
    Boss1Arena() : BossArena("Boss1") {}
    static void SetUpTestSuite() { makeContent("boss1/scenes/Boss1Arena.json"); }

    /// The arena as an ordinary one, so that walking in starts no introduction.
    void ordinaryArena();
    /// Opens the fight as his introduction does, without it: he stands at `where`, shown, with his
    /// health and bar, his brain on and the player counted in his arena.
    void wakeBoss(float where);
    /// The careful player's plan against him (BossArena::fight).
    bool fight(const std::function<bool()>& done, float seconds, int* glides = nullptr) {
        return BossArena::fight({}, done, seconds, glides);
    }
};

}  // namespace boss1_arena
