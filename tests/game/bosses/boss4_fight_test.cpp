// The Storm Herald fought on his own arena: his cleave strikes where he faces after a held
// wind-up and reaches as far as his blade; his crows come one after another from over his
// raised arm at where the player stands and hurt by their own tag, and a player who runs is not
// caught; his swords stand over his head, fall on a player who stays, and he is back at the middle
// of his arena after calling them. A player who glides through his blows and his missiles and
// strikes between beats him, mostly for a point or more; one who stands and trades blows loses.
//
// The arena's introduction is switched off here: the tests wake the boss themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "game/bosses/boss_4_bird_movement.h"
#include "game/bosses/boss_4_sword_movement.h"
#include "game/enemies/enemy_data.h"
#include "tests/game/bosses/boss4_arena.h"

namespace {

using boss4_arena::kSecond;
using boss_arena::BlowCase;
using engine::Key;

class Boss4Fight : public boss4_arena::Boss4Arena {
protected:
    /// Awake at `start`, facing the player `gap` units away on the side `facing`, with his own next
    /// attack put off: the attack is the test's. `still`: he cannot walk, so the gap stays as set.
    void standOff(float start, float facing, float gap, bool still) {
        ordinaryArena();
        s->step();
        putPlayerAt(start + facing * gap);
        ASSERT_NO_FATAL_FAILURE(wakeBoss(start));
        game::EnemyData& data = *at("Boss4").getComponent<game::EnemyData>();
        data.timeToAttack = 1e6f;
        if (still) data.moveSpeed = 0.0f;
        s->step(kSecond / 2);
        ASSERT_EQ(animator("Boss4").getFloat("MoveDir"), facing) << "he faces the player";
    }
    template <class T>
    std::vector<T*> all() {
        return s->world().findObjectsOfType<T>();
    }
};

// ---- the cleave ---------------------------------------------------------------------------------

TEST_F(Boss4Fight, TheCleaveComesAfterItsHeldWindUpOnTheSideHeFacesAndCostsTwoPoints) {
    const BlowCase cases[] = {
        {"Attack_0", 1, 2.8f, "Attack_B40_R(Clone)", "EnemyBossAttack", 2, 0},
        {"Attack_0", -1, 2.8f, "Attack_B40_L(Clone)", "EnemyBossAttack", 2, 0},
    };
    for (const BlowCase& c : cases) {
        SCOPED_TRACE(c.facing > 0 ? "right" : "left");
        ASSERT_NO_FATAL_FAILURE(load());
        const float start = 20.0f;
        ASSERT_NO_FATAL_FAILURE(standOff(start, c.facing, c.gap, false));
        expectBlow(c, start, 1.0f);
    }
}

TEST_F(Boss4Fight, TheCleaveReachesAsFarAsHisBladeAndNoFarther) {
    for (const bool in : {true, false}) {
        SCOPED_TRACE(in ? "inside" : "outside");
        ASSERT_NO_FATAL_FAILURE(load());
        ASSERT_NO_FATAL_FAILURE(standOff(20.0f, 1, in ? 3.4f : 4.3f, true));
        animator("Boss4").setTrigger("Attack_0");
        ASSERT_TRUE(waitFor([&] { return winding(); }, 0.5f));
        ASSERT_TRUE(waitFor([&] { return state("Boss4") == "Idle"; }, 3.0f)) << "he recovers";
        EXPECT_EQ(playerHealth().HP, in ? 3 : 5);
    }
}

// ---- the crows ----------------------------------------------------------------------------------

TEST_F(Boss4Fight, HisCrowsComeOneAfterAnotherFromOverHisRaisedArmAndHurtAPlayerWhoStays) {
    for (const float facing : {1.0f, -1.0f}) {
        SCOPED_TRACE(facing > 0 ? "right" : "left");
        ASSERT_NO_FATAL_FAILURE(load());
        const float start = 20.0f;
        ASSERT_NO_FATAL_FAILURE(standOff(start, facing, 8.0f, true));
        animator("Boss4").setTrigger("Attack_1");
        const std::string spawner = facing > 0 ? "Attack_B41_R(Clone)" : "Attack_B41_L(Clone)";
        int frames = 0;
        ASSERT_TRUE(waitFor(
            [&] {
                ++frames;
                return s->find(spawner) != nullptr;
            },
            2.0f))
            << spawner << " is never made";
        EXPECT_GT(frames, kSecond / 2) << "a wind-up the player can read";

        // Each crow is first seen over his raised arm, on the side he faces.
        std::set<const game::Boss_4_Bird_Movement*> seen;
        const float player = x("Player");
        ASSERT_TRUE(waitFor(
            [&] {
                for (game::Boss_4_Bird_Movement* bird : all<game::Boss_4_Bird_Movement>()) {
                    if (!seen.insert(bird).second) continue;
                    const engine::Vec3 at = bird->transform().position();
                    EXPECT_GT((at.x - start) * facing, 0.5f) << "on the side he faces";
                    EXPECT_LT((at.x - start) * facing, 2.5f);
                    EXPECT_GT(at.y, 4.5f) << "over his raised arm and his crown";
                    EXPECT_TRUE(bird->gameObject().compareTag("EnemyAttack"));
                }
                return seen.size() >= 3;
            },
            3.0f))
            << "only " << seen.size() << " crows";
        EXPECT_TRUE(waitFor([&] { return playerHealth().HP < 5; }, 2.0f)) << "the crows reach where he stands";
        EXPECT_NEAR(x("Player"), player, 0.3f) << "he did not move";
        ASSERT_TRUE(waitFor([&] { return s->find(spawner) == nullptr; }, 2.0f)) << "the spawner goes";
    }
}

TEST_F(Boss4Fight, APlayerWhoRunsFromHisCrowsIsNotCaught) {
    ASSERT_NO_FATAL_FAILURE(load());
    ASSERT_NO_FATAL_FAILURE(standOff(31.0f, -1, 7.0f, true));
    animator("Boss4").setTrigger("Attack_1");
    ASSERT_TRUE(waitFor([&] { return s->find("Attack_B41_L(Clone)") != nullptr; }, 2.0f));
    // Away from him as the first crow goes, for the flight's length.
    s->hold(Key::Left);
    s->step(static_cast<int>(1.6f * kSecond));
    s->release(Key::Left);
    ASSERT_TRUE(waitFor([&] { return all<game::Boss_4_Bird_Movement>().empty(); }, 4.0f)) << "the crows go";
    EXPECT_EQ(playerHealth().HP, 5);
}

// ---- the swords ---------------------------------------------------------------------------------

TEST_F(Boss4Fight, HisSwordsStandOverHisHeadAndFallOnAPlayerWhoStaysWhileHeReturnsToTheMiddle) {
    ASSERT_NO_FATAL_FAILURE(load());
    const float start = 30.0f;  // the arena's middle is at x 20
    ASSERT_NO_FATAL_FAILURE(standOff(start, -1, 6.0f, true));
    animator("Boss4").setTrigger("Attack_2");
    engine::GameObject* spawner = nullptr;
    int frames = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            ++frames;
            return (spawner = s->find("Attack_B42(Clone)")) != nullptr;
        },
        2.0f));
    EXPECT_GT(frames, kSecond / 3) << "his arms go up first";
    s->step();
    const auto swords = all<game::Boss_4_Sword_Movement>();
    ASSERT_EQ(swords.size(), 5u);
    for (const game::Boss_4_Sword_Movement* sword : swords) {
        EXPECT_NEAR(sword->transform().position().x, start - 0.6f, 0.3f) << "over his head";
        EXPECT_GT(sword->transform().position().y, 4.5f) << "above his crown";
        EXPECT_TRUE(sword->gameObject().compareTag("EnemyBossAttack"));
    }
    ASSERT_TRUE(waitFor([&] { return state("Boss4") == "Idle"; }, 3.0f));
    EXPECT_NEAR(x("Boss4"), 20.0f, 0.1f) << "back at the middle of his arena";
    // The first sword falls 5.5 s after they stand; a player who stays where he is is struck.
    EXPECT_TRUE(waitFor([&] { return playerHealth().HP <= 3; }, 8.0f)) << "the swords find him";
}

// ---- the fight ------------------------------------------------------------------------------------

TEST_F(Boss4Fight, APlayerWhoGlidesThroughHisBlowsAndStrikesBetweenBeatsHimForAFewPoints) {
    // Whatever order his attacks come in he is beaten, and most fights cost the player points.
    int costly = 0;
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(load(seed));
        ordinaryArena();
        s->step();
        putPlayerAt(12.0f);
        ASSERT_NO_FATAL_FAILURE(wakeBoss(24.0f));
        const int startHP = health().HPPoints;
        int glides = 0;
        ASSERT_TRUE(fight([&] { return director().started; }, 150.0f, &glides))
            << "not won: the boss at " << health().HPPoints << " of " << startHP << " HP and " << health().DefPoints
            << " defence, the player at " << playerHealth().HP << " after " << s->engine().time().time() << " s and "
            << glides << " glides";
        EXPECT_GT(glides, 0);
        EXPECT_LE(health().HPPoints, 0);
        EXPECT_GT(playerHealth().HP, 0);
        EXPECT_EQ(director().curStage, 1) << "his one stage, the quick-time finish";
        if (playerHealth().HP < 5) ++costly;
    }
    EXPECT_GE(costly, 3) << "he costs a careful player something in most fights";
}

TEST_F(Boss4Fight, APlayerWhoStandsAndTradesBlowsWithHimLoses) {
    ordinaryArena();
    s->step();
    putPlayerAt(12.0f);
    ASSERT_NO_FATAL_FAILURE(wakeBoss(24.0f));
    EXPECT_FALSE(slug([&] { return director().started; }, 60.0f)) << "the careless player beat him";
    EXPECT_LE(playerHealth().HP, 0);
    EXPECT_GT(health().HPPoints, 0);
    EXPECT_FALSE(director().started);
}

}  // namespace
