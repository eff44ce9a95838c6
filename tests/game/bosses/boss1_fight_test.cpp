// The reaper fought on his own arena: his three blows strike where he faces, after wind-ups a
// player can read, and cost what they should (the sweep is jumped); a player who stands in front
// of him loses; one who breaks his defence, cuts him down and glides out of his blows beats his
// first phase. His rage then burns the red vignette in and out and refills him with 12 HP and 5
// defence under his flame aura, and the fight goes on; his second defeat sinks him to his knees in
// slow motion for the quick-time finish: a press in the window plays the cinematic and hands the
// player on to level "2"; a missed window ends in the death screen and the level again.
//
// The arena's introduction is switched off here: the tests wake the boss themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "engine/physics/collider.h"
#include "game/animation_events/events.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_data.h"
#include "tests/game/bosses/boss1_arena.h"

namespace {

using boss1_arena::kSecond;
using boss_arena::BlowCase;
using engine::Key;

class Boss1Fight : public boss1_arena::Boss1Arena {
protected:
    engine::HudImage& overlay() { return *at("Boss1/Anims/Frame/Overlay").getComponent<engine::HudImage>(); }
    /// Wakes him 4 units right of the player, who stands at x 12.
    void startFight() {
        ordinaryArena();
        s->step();
        putPlayerAt(12.0f);
        wakeBoss(16.0f);
        s->step();
    }
};

// ---- his blows ----------------------------------------------------------------------------------

TEST_F(Boss1Fight, EachBlowComesAfterItsWindUpOnTheSideHeFacesAndCostsThePlayer) {
    const BlowCase cases[] = {
        {"Attack_0", 1, 3.0f, "Attack_B10_R(Clone)", "EnemyBossAttack", 2, 0},
        {"Attack_0", -1, 3.0f, "Attack_B10_L(Clone)", "EnemyBossAttack", 2, 0},
        {"Attack_1", 1, 3.2f, "Attack_B11_R(Clone)", "EnemyAttack", 1, 0},
        {"Attack_1", -1, 3.2f, "Attack_B11_L(Clone)", "EnemyAttack", 1, 0},
        {"Attack_2", 1, 3.0f, "Attack_B12_R(Clone)", "EnemyAttack", 1, 2.5f},
        {"Attack_2", -1, 3.0f, "Attack_B12_L(Clone)", "EnemyAttack", 1, 2.5f},
    };
    for (const BlowCase& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + (c.facing > 0 ? " right" : " left"));
        ASSERT_NO_FATAL_FAILURE(load());
        ordinaryArena();
        s->step();
        // Awake and facing the player, but with his own next attack put off: the blow is ours.
        const float start = 20.0f;
        putPlayerAt(start + c.facing * c.gap);
        wakeBoss(start);
        s->step();
        at("Boss1").getComponent<game::EnemyData>()->timeToAttack = 1e6f;
        s->step(kSecond);
        expectBlow(c, start, 1.5f);
    }
}

TEST_F(Boss1Fight, TheSweepIsJumpedAndTheReapIsNot) {
    // The same jump, started as each blow's wind-up ends: it clears the blade that skims the
    // ground, not the one that comes down from above his hood.
    const struct {
        const char* trigger;
        int cost;
    } cases[] = {{"Attack_1", 0}, {"Attack_0", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        ASSERT_NO_FATAL_FAILURE(load());
        ordinaryArena();
        s->step();
        putPlayerAt(22.5f);
        wakeBoss(20.0f);
        s->step();
        at("Boss1").getComponent<game::EnemyData>()->timeToAttack = 1e6f;
        s->step(kSecond);
        animator("Boss1").setTrigger(c.trigger);
        // The wind-up is held until a little before 0.9 s; the jump goes up as it ends.
        s->step(static_cast<int>(0.72f * kSecond));
        press(Key::Up, 8);
        ASSERT_TRUE(waitFor([&] { return state("Boss1") == "Idle"; }, 2.0f));
        EXPECT_EQ(playerHealth().HP, 5 - c.cost);
    }
}

TEST_F(Boss1Fight, APhaseChangeThatCutsABlowShortLeavesHimFreeToFightOn) {
    // Defeated in the middle of his rush (a lunge under way) or of a wind-up, he must come out of
    // his rage walking and striking again, not stuck in the blow his animation never finished.
    for (const char* trigger : {"Attack_2", "Attack_0"}) {
        SCOPED_TRACE(trigger);
        ASSERT_NO_FATAL_FAILURE(load());
        ordinaryArena();
        s->step();
        putPlayerAt(23.0f);
        wakeBoss(20.0f);
        s->step();
        at("Boss1").getComponent<game::EnemyData>()->timeToAttack = 1e6f;
        s->step(kSecond);
        animator("Boss1").setTrigger(trigger);
        s->step(static_cast<int>(0.97f * kSecond));
        ASSERT_TRUE(winding());
        director().callStageTransition();
        ASSERT_TRUE(waitFor([&] { return !director().started; }, 6.0f)) << "the phase change never ends";
        EXPECT_FALSE(at("Boss1").getComponent<game::Events>()->glide);
        EXPECT_FALSE(at("Boss1").getComponent<game::Enemy_0>()->attack);

        // The player steps away: he follows, and strikes again once close.
        putPlayerAt(x("Boss1") + 8.0f);
        const float from = x("Boss1");
        s->step(kSecond);
        EXPECT_GT(x("Boss1"), from + 1.0f) << "he drifts after the player";
        at("Boss1").getComponent<game::EnemyData>()->timeToAttack = 0.5f;
        EXPECT_TRUE(waitFor([&] { return winding(); }, 6.0f));
    }
}

// ---- the fight ------------------------------------------------------------------------------------

TEST_F(Boss1Fight, APlayerWhoStandsInFrontOfHimLoses) {
    startFight();
    ASSERT_TRUE(waitFor([&] { return playerHealth().HP <= 0; }, 30.0f))
        << "still " << playerHealth().HP << " HP after half a minute in front of him";
    EXPECT_TRUE(animator("Player").getBool("Death"));
    EXPECT_EQ(health().HPPoints, health().getHP()) << "untouched";
}

class Boss1Finish : public Boss1Fight {
protected:
    /// Both phases played by the plan, up to the frame the quick-time prompt shows. Checks the
    /// phase change on the way.
    void fightToTheWindow() {
        startFight();
        const int startHP = health().HPPoints;
        int glides = 0;
        ASSERT_TRUE(fight([&] { return director().started; }, 120.0f, &glides))
            << "phase one not won: the boss at " << health().HPPoints << " of " << startHP << " HP, the player at "
            << playerHealth().HP;
        EXPECT_GT(glides, 0);
        EXPECT_EQ(director().curStage, 1);

        // The rage: his brain off, the red vignette burning in to opaque and out again, then
        // refilled under his aura, and the fight resumes.
        EXPECT_FALSE(at("Boss1").getComponent<game::Enemy_0>()->enabled());
        ASSERT_TRUE(waitFor([&] { return state("Boss1") == "Rage"; }, 0.5f));
        ASSERT_TRUE(waitFor([&] { return at("Boss1/Anims/Frame/Overlay").activeSelf(); }, 1.5f));
        EXPECT_FALSE(at("HUD/DPad").activeSelf());
        ASSERT_TRUE(waitFor([&] { return overlay().color.a >= 1.0f; }, 1.5f)) << "the vignette burns in";
        ASSERT_TRUE(waitFor([&] { return health().HPPoints == 12; }, 0.2f));
        EXPECT_EQ(health().HPPoints, 12);
        EXPECT_EQ(health().DefPoints, 5);
        EXPECT_EQ(health().getHP(), 12) << "his rows refilled";
        EXPECT_FALSE(at("Boss1/Aura").activeSelf());
        ASSERT_TRUE(waitFor([&] { return at("Boss1/Aura").activeSelf(); }, 1.5f)) << "the aura comes";
        EXPECT_EQ(state("Boss1"), "Idle") << "the rage is over";
        ASSERT_TRUE(waitFor([&] { return !at("Boss1/Anims/Frame/Overlay").activeSelf(); }, 1.5f));
        EXPECT_FLOAT_EQ(overlay().color.a, 0.0f);
        EXPECT_TRUE(at("HUD/DPad").activeSelf());
        EXPECT_TRUE(at("Boss1").getComponent<game::Enemy_0>()->enabled());
        EXPECT_FALSE(director().started);
        EXPECT_TRUE(waitFor([&] { return winding(); }, 5.0f)) << "he fights again";

        // Phase two, to his second defeat: he sinks to his knees, the game slows, the prompt shows.
        ASSERT_TRUE(fight([&] { return director().started; }, 120.0f))
            << "phase two not won: the boss at " << health().HPPoints << " HP, the player at " << playerHealth().HP;
        EXPECT_EQ(director().curStage, 2);
        EXPECT_TRUE(at("Boss1/Aura").activeSelf()) << "the aura stays with him";
        ASSERT_TRUE(waitFor([&] { return state("Boss1") == "Kneel"; }, 0.5f));
        ASSERT_TRUE(s->runUntil([&] { return at("Boss1Finish/Prompt").activeSelf(); }, 4 * kSecond));
        EXPECT_LT(s->engine().time().timeScale(), 0.15f);
        EXPECT_EQ(state("Player"), "Attack_QTE_B1") << "the player readies the cut";
    }
};

TEST_F(Boss1Finish, APressInTheWindowPlaysTheCinematicAndLoadsLevel2) {
    ASSERT_NO_FATAL_FAILURE(fightToTheWindow());
    // A second into the window he rises again, the threat that asks for the press.
    ASSERT_TRUE(s->runUntil([&] { return state("Boss1") == "Rise"; }, 2 * kSecond));
    const float boss = x("Boss1"), player = x("Player");
    press(Key::Enter, 1);
    EXPECT_FALSE(at("Boss1Finish/Prompt").activeSelf());
    EXPECT_TRUE(at("Boss1Finish/Cinematic").activeSelf());
    EXPECT_NEAR(x("Boss1Finish/Cinematic/Leap"), player + animator("Player").getFloat("MoveDir"), 0.05f);

    // The actors take the stage two seconds on: the cut on the player, the double on the boss,
    // drifting the way the boss faced, and the flash covering the world behind them.
    ASSERT_TRUE(s->runUntil([&] { return std::abs(x("Boss1Finish/Cinematic/Double") - boss) < 0.5f; }, 3 * kSecond));
    EXPECT_NEAR(x("Boss1Finish/Cinematic/Striker"), player, 0.05f);
    EXPECT_EQ(state("Boss1Finish/Cinematic/Double"), "Reel");
    const engine::HudImage& flash = *at("Boss1Finish/Cinematic/Flash").getComponent<engine::HudImage>();
    ASSERT_TRUE(s->runUntil([&] { return flash.color.r >= 1.0f; }, 2 * kSecond)) << "the flash whitens";
    EXPECT_FLOAT_EQ(flash.color.a, 1.0f);
    const float drift = (x("Boss1Finish/Cinematic/Double") - boss) * animator("Boss1").getFloat("MoveDir");
    EXPECT_GT(drift, 0.0f);
    ASSERT_TRUE(s->runUntil([&] { return state("Boss1Finish/Cinematic/Double") == "Death"; }, 3 * kSecond));
    EXPECT_GT(at("Boss1Finish/Cinematic/Burst").transform().localScale().y, 1.1f) << "the light grows";

    ASSERT_TRUE(waitFor([&] { return s->engine().activeSceneName() == "2"; }, 10.0f));
    EXPECT_EQ(s->settings().getString("LastLevel"), "2");
    EXPECT_FLOAT_EQ(s->engine().time().timeScale(), 1.0f);
}

TEST_F(Boss1Finish, AMissedWindowStartsTheDeathScreenAndTheLevelAgain) {
    ASSERT_NO_FATAL_FAILURE(fightToTheWindow());
    // Three real seconds of window, about a third of a second of slowed game time.
    ASSERT_TRUE(s->runUntil([&] { return at("Player").transform().child(1).gameObject().activeSelf(); }, 4 * kSecond))
        << "the death screen never starts";
    EXPECT_FALSE(at("Boss1Finish/Prompt").activeSelf());
    EXPECT_FALSE(at("Boss1Finish/Cinematic").activeSelf());
    EXPECT_FLOAT_EQ(s->engine().time().timeScale(), 1.0f);

    // The level again, from the start: the boss hidden by his wall, nothing stored.
    // The death screen stores "Death" = 1 and loads the level; its camera's start clears it again.
    ASSERT_TRUE(waitFor([&] { return s->settings().getInt("Death") == 1; }, 10.0f));
    ASSERT_TRUE(waitFor([&] { return s->settings().getInt("Death") == 0; }, 2.0f)) << "the level is not loaded again";
    s->step(2);
    EXPECT_EQ(s->engine().activeSceneName(), "Boss1Arena");
    EXPECT_EQ(state("Boss1"), "Hidden");
    EXPECT_NEAR(x("Player"), 0.0f, 0.5f);
    EXPECT_EQ(s->settings().getString("LastLevel"), "");
}

}  // namespace
