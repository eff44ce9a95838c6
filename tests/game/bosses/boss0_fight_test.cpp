// The first boss fought on his own arena: his three blows strike where he faces, after wind-ups a
// player can read, and cost what they should; a player who stands in front of him loses; one who
// breaks his defence with the special combo, cuts him down with the simple one and glides out of
// his blows wins; he then kneels where he fell until level "1" loads.
//
// The arena's introduction is switched off here (bossType 0, an ordinary arena): these tests wake
// the boss themselves, to try the fight alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_place.h"
#include "tests/game/bosses/boss0_arena.h"

namespace {

using boss0_arena::kSecond;
using boss_arena::BlowCase;
using engine::Key;

class Boss0Fight : public boss0_arena::Boss0Arena {
protected:
    /// The arena as an ordinary one, so that walking in starts no introduction.
    void ordinaryArena() { at("Boss Arena").getComponent<game::EnemyPlace>()->bossType = 0; }
    bool winding() {
        const std::string& state = animator("Boss0").currentStateName();
        return state.rfind("Attack_", 0) == 0;
    }
};

TEST_F(Boss0Fight, HeWaitsAsleepWithHisBarHiddenAndFilled) {
    ordinaryArena();
    s->step(2);
    putPlayerAt(27.0f);
    const float start = x("Boss0");
    s->step(3 * kSecond);
    EXPECT_FALSE(at("Boss0").getComponent<game::Enemy_0>()->enabled()) << "his brain waits for the introduction";
    EXPECT_FLOAT_EQ(x("Boss0"), start) << "asleep, he does not come for the player";
    EXPECT_EQ(playerHealth().HP, 5);

    // Child 0 is what the introduction shows when the fight opens: the rows of his health.
    engine::GameObject& bar = at("Boss0").transform().child(0).gameObject();
    EXPECT_FALSE(bar.activeSelf());
    EXPECT_EQ(health().HPPanel.get(), &at("Boss0/HPBar/HPPanel"));
    EXPECT_EQ(health().DefPanel.get(), &at("Boss0/HPBar/DefPanel"));
    EXPECT_EQ(health().getHP(), health().HPPoints);
    EXPECT_EQ(health().getDefPoints(), health().DefPoints);
    EXPECT_GT(health().DefPoints, 2) << "more defence than a brute";
}

// ---- his blows ----------------------------------------------------------------------------------

TEST_F(Boss0Fight, EachBlowComesAfterItsWindUpOnTheSideHeFacesAndCostsThePlayer) {
    const BlowCase cases[] = {
        {"Attack_0", 1, 2.5f, "Attack_B00_R(Clone)", "EnemyBossAttack", 2, 0},
        {"Attack_0", -1, 2.5f, "Attack_B00_L(Clone)", "EnemyBossAttack", 2, 0},
        {"Attack_1", 1, 2.3f, "Attack_B01_R(Clone)", "EnemyAttack", 1, 0},
        {"Attack_1", -1, 2.3f, "Attack_B01_L(Clone)", "EnemyAttack", 1, 0},
        {"Attack_2", 1, 3.0f, "Attack_B02_R(Clone)", "EnemyAttack", 1, 3.0f},
        {"Attack_2", -1, 3.0f, "Attack_B02_L(Clone)", "EnemyAttack", 1, 3.0f},
    };
    for (const BlowCase& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + (c.facing > 0 ? " right" : " left"));
        ASSERT_NO_FATAL_FAILURE(load());
        ordinaryArena();
        s->step();
        // Awake and facing the player, but with his own next attack put off: the blow is ours.
        const float start = 27.0f;
        at("Boss0").transform().setPosition({start, 0.02f, 0});
        putPlayerAt(start + c.facing * c.gap);
        wakeBoss();
        s->step();
        at("Boss0").getComponent<game::EnemyData>()->timeToAttack = 1e6f;
        s->step(kSecond / 2);
        expectBlow(c, start, 1.0f);
    }
}

// ---- the fight ------------------------------------------------------------------------------------

TEST_F(Boss0Fight, APlayerWhoStandsInFrontOfHimLoses) {
    ordinaryArena();
    s->step();
    putPlayerAt(28.0f);
    wakeBoss();
    ASSERT_TRUE(waitFor([&] { return playerHealth().HP <= 0; }, 30.0f))
        << "still " << playerHealth().HP << " HP after half a minute in front of him";
    EXPECT_TRUE(animator("Player").getBool("Death")) << "he falls, and the death screen starts";
    EXPECT_EQ(health().HPPoints, health().getHP()) << "untouched";
}

TEST_F(Boss0Fight, TheCombosAndTheGlideBeatHim) {
    ordinaryArena();
    s->step();
    putPlayerAt(24.0f);
    wakeBoss();

    // A player's plan: wait for him at a distance; when he winds up a blow close by, glide
    // through him; otherwise face him and strike, the special combo while his defence stands,
    // the simple one after.
    const auto idle = [&] { return animator("Player").currentStateName() == "Idle"; };
    int glides = 0, combos = 0;
    for (int second = 0; second < 120 * kSecond && health().HPPoints > 0; ++second) {
        const float me = x("Player"), him = x("Boss0");
        const float gap = std::abs(him - me);
        if (winding() && gap < 3.6f && idle() && playerHealth().HP > 0) {
            // Face him first, so the glide carries the player past him.
            if ((him < me) != (animator("Player").getFloat("MoveDir") < 0)) press(him < me ? Key::Left : Key::Right, 1);
            press(Key::Down, 1);
            ++glides;
            waitFor([&] { return !winding(); }, 2.0f);
            continue;
        }
        if (gap < 2.0f && idle() && !winding()) {
            if ((him < me) != (animator("Player").getFloat("MoveDir") < 0)) press(him < me ? Key::Left : Key::Right, 1);
            press(health().DefPoints > 0 ? Key::Backspace : Key::Space, 20);
            ++combos;
            continue;
        }
        if (gap >= 2.0f && idle() && !winding()) {
            press(him < me ? Key::Left : Key::Right, 6);
            continue;
        }
        s->step();
    }
    ASSERT_LE(health().HPPoints, 0) << "after " << combos << " combos and " << glides << " glides";
    EXPECT_GT(playerHealth().HP, 0) << "the player survives";
    EXPECT_GT(glides, 0);
    EXPECT_EQ(health().DefPoints, 0);

    // A boss is not destroyed and drops nothing: his stage director takes over. He falls to his
    // knee and stays there, his bar emptied, until the cover hands the player on to level "1".
    EXPECT_NE(s->find("Boss0"), nullptr);
    EXPECT_EQ(s->find("HPPointsSpawn(Clone)"), nullptr);
    EXPECT_EQ(director().curStage, 1);
    EXPECT_TRUE(waitFor([&] { return animator("Boss0").currentStateName() == "Death"; }, 0.5f));
    const float fell = x("Boss0");
    s->step(5 * kSecond);
    EXPECT_EQ(animator("Boss0").currentStateName(), "Death");
    EXPECT_FLOAT_EQ(x("Boss0"), fell);
    EXPECT_EQ(health().getHP(), 0);
    EXPECT_TRUE(waitFor([&] { return s->engine().activeSceneName() == "1"; }, 4.0f));
    EXPECT_EQ(s->settings().getString("LastLevel"), "1");
}

}  // namespace
