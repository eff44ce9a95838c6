#pragma once
// The first boss's arena on its own (tests/fixtures/boss0 on the game's content; see boss_arena.h).

#include "tests/game/bosses/boss_arena.h"

namespace boss0_arena {

using boss_arena::kDt;
using boss_arena::kSecond;

class Boss0Arena : public boss_arena::BossArena {
protected:
    Boss0Arena() : BossArena("Boss0") {}
    static void SetUpTestSuite() { makeContent("boss0/scenes/Boss0Arena.json"); }

    /// Wakes the boss without his introduction, with the player counted in his arena.
    void wakeBoss();
};

}  // namespace boss0_arena
