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

    /// Whether he is in one of his attacks (a wind-up or its blow).
    bool winding() { return state("Boss3").rfind("Attack_", 0) == 0; }
    /// The arena as an ordinary one, so that walking in starts no introduction.
    void ordinaryArena();
    /// Opens the fight as his introduction does, without it: he stands on the ground at `where`,
    /// landed, with his health and bar, his body in the physics, his brain on and the player
    /// counted in his arena.
    void wakeBoss(float where);
    /// A careful player's plan, played until `done` holds or `seconds` have passed: wait at a
    /// distance; when he winds up a blow close by, glide through him; a little farther off, step
    /// out of its reach; otherwise face him and strike, the special combo while his defence
    /// stands, the simple one after. Counts glides.
    bool fight(const std::function<bool()>& done, float seconds, int* glides = nullptr);
    /// A careless player's plan: stand in front of him and strike, whatever he does.
    bool slug(const std::function<bool()>& done, float seconds);

private:
    void face(float me, float him);
    bool idle() { return state("Player") == "Idle"; }
    void strikeOnce();
};

}  // namespace boss3_arena
