// The Hour-Keeper fought on his own arena: his three blows strike where he faces, after held
// wind-ups a player can read, cost what they should and reach as far as they should (the sweep is
// jumped, the chop is not); a player who glides through his blows and strikes between beats him
// for a few points, and one who stands in front of him and trades blows loses.
//
// The arena's introduction is switched off here: the tests wake the boss themselves.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "game/enemies/enemy_data.h"
#include "tests/game/bosses/boss3_arena.h"

namespace {

using boss3_arena::kSecond;
using boss_arena::BlowCase;
using engine::Key;

class Boss3Fight : public boss3_arena::Boss3Arena {
protected:
    /// Awake at `start`, facing the player `gap` units away on the side `facing`, with his own next
    /// attack put off: the blow is the test's. `still`: he cannot walk, so the gap stays as set.
    void standOff(float start, float facing, float gap, bool still) {
        ordinaryArena();
        s->step();
        putPlayerAt(start + facing * gap);
        ASSERT_NO_FATAL_FAILURE(wakeBoss(start));
        game::EnemyData& data = *at("Boss3").getComponent<game::EnemyData>();
        data.timeToAttack = 1e6f;
        if (still) data.moveSpeed = 0.0f;
        s->step(kSecond / 2);
    }
};

// ---- his blows ----------------------------------------------------------------------------------

TEST_F(Boss3Fight, EachBlowComesAfterItsWindUpOnTheSideHeFacesAndCostsThePlayer) {
    const BlowCase cases[] = {
        {"Attack_0", 1, 2.8f, "Attack_B30_R(Clone)", "EnemyBossAttack", 2, 0},
        {"Attack_0", -1, 2.8f, "Attack_B30_L(Clone)", "EnemyBossAttack", 2, 0},
        {"Attack_1", 1, 2.8f, "Attack_B31_R(Clone)", "EnemyAttack", 1, 0},
        {"Attack_1", -1, 2.8f, "Attack_B31_L(Clone)", "EnemyAttack", 1, 0},
        {"Attack_2", 1, 2.8f, "Attack_B32_R(Clone)", "EnemyBossAttack", 2, 0.8f},
        {"Attack_2", -1, 2.8f, "Attack_B32_L(Clone)", "EnemyBossAttack", 2, 0.8f},
    };
    for (const BlowCase& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + (c.facing > 0 ? " right" : " left"));
        ASSERT_NO_FATAL_FAILURE(load());
        const float start = 20.0f;
        ASSERT_NO_FATAL_FAILURE(standOff(start, c.facing, c.gap, false));
        expectBlow(c, start, 1.0f);
    }
}

TEST_F(Boss3Fight, EachBlowReachesAsFarAsItsGlaiveAndNoFarther) {
    // He stands still, facing right; the player waits inside the reach, then just past it.
    const struct {
        const char* trigger;
        float inside, outside;
        int cost;
    } cases[] = {
        {"Attack_0", 3.4f, 4.2f, 2},
        {"Attack_1", 3.9f, 4.7f, 1},
        {"Attack_2", 4.6f, 5.9f, 2},
    };
    for (const auto& c : cases) {
        for (const bool in : {true, false}) {
            SCOPED_TRACE(std::string(c.trigger) + (in ? " inside" : " outside"));
            ASSERT_NO_FATAL_FAILURE(load());
            ASSERT_NO_FATAL_FAILURE(standOff(20.0f, 1, in ? c.inside : c.outside, true));
            ASSERT_EQ(playerHealth().HP, 5);
            animator("Boss3").setTrigger(c.trigger);
            ASSERT_TRUE(waitFor([&] { return winding(); }, 0.5f));
            ASSERT_TRUE(waitFor([&] { return state("Boss3") == "Idle"; }, 3.0f)) << "he recovers";
            EXPECT_EQ(playerHealth().HP, in ? 5 - c.cost : 5);
        }
    }
}

TEST_F(Boss3Fight, TheSweepIsJumpedAndTheChopIsNot) {
    // The same jump, started as each blow's wind-up ends: it clears the blade that skims the
    // salt, not the one that comes down from over the halo.
    const struct {
        const char* trigger;
        int cost;
    } cases[] = {{"Attack_1", 0}, {"Attack_0", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        ASSERT_NO_FATAL_FAILURE(load());
        ASSERT_NO_FATAL_FAILURE(standOff(20.0f, 1, 2.5f, true));
        animator("Boss3").setTrigger(c.trigger);
        s->step(static_cast<int>(0.72f * kSecond));
        press(Key::Up, 8);
        ASSERT_TRUE(waitFor([&] { return state("Boss3") == "Idle"; }, 2.0f));
        EXPECT_EQ(playerHealth().HP, 5 - c.cost);
    }
}

// ---- the fight ------------------------------------------------------------------------------------

TEST_F(Boss3Fight, APlayerWhoGlidesThroughHisBlowsAndStrikesBetweenBeatsHimForAFewPoints) {
    ordinaryArena();
    s->step();
    putPlayerAt(12.0f);
    ASSERT_NO_FATAL_FAILURE(wakeBoss(16.0f));
    const int startHP = health().HPPoints;
    int glides = 0;
    ASSERT_TRUE(fight([&] { return director().started; }, 150.0f, &glides))
        << "not won: the boss at " << health().HPPoints << " of " << startHP << " HP and " << health().DefPoints
        << " defence, the player at " << playerHealth().HP << " after " << s->engine().time().time() << " s and "
        << glides << " glides";
    EXPECT_GT(glides, 0);
    EXPECT_LE(health().HPPoints, 0);
    EXPECT_LT(playerHealth().HP, 5) << "he costs the player something";
    EXPECT_GT(playerHealth().HP, 0);
    EXPECT_EQ(director().curStage, 1) << "his one stage, the defeat scene";
}

TEST_F(Boss3Fight, APlayerWhoStandsAndTradesBlowsWithHimLoses) {
    ordinaryArena();
    s->step();
    putPlayerAt(12.0f);
    ASSERT_NO_FATAL_FAILURE(wakeBoss(16.0f));
    EXPECT_FALSE(slug([&] { return director().started; }, 60.0f)) << "the careless player beat him";
    EXPECT_LE(playerHealth().HP, 0);
    EXPECT_TRUE(animator("Player").getBool("Death"));
    EXPECT_GT(health().HPPoints, 0);
    EXPECT_FALSE(director().started);
}

}  // namespace
