// The quick-time finishes: boss 1's slow-motion window on real time, boss 4's two windows on
// scaled time, the presses that count and those that do not, and what each ending leads to.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "game/scenery/level4_thunder.h"
#include "tests/game/bosses/boss_fixture.h"

namespace {

using boss_fixture::kFrame;
using boss_fixture::kSecond;

class QuickTime : public boss_fixture::BossFight {};

TEST_F(QuickTime, Boss1SlowsTheGameToATenthInAboutNineTenthsOfARealSecond) {
    load("Boss1");
    defeat();
    runUntil([&] { return !boss().started; }, 5.0f);
    defeat();
    EXPECT_TRUE(animator("Boss").getTrigger("AQTE"));
    EXPECT_FALSE(hudShown());
    s.step(static_cast<int>(1.1f * kSecond) + 1);
    EXPECT_FLOAT_EQ(animator("Player").getFloat("MoveDir"), 1.0f) << "the player faces the boss";
    const float x0 = object("Boss").transform().position().x;
    const double t0 = s.time().time();
    int frames = 0;
    while (!object("Prompt").activeSelf() && frames < 3 * kSecond) {
        s.step();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 0.9f, 2 * kFrame);
    EXPECT_GT(s.time().timeScale(), 0.1f);
    EXPECT_LT(s.time().timeScale(), 0.1f + 2 * kFrame);
    // The boss drifts 2 units per scaled second along its heading (left).
    const double scaled = s.time().time() - t0;
    EXPECT_NEAR(object("Boss").transform().position().x - x0, -2.0 * scaled, 0.05);
}

TEST_F(QuickTime, Boss1SWindowIsThreeRealSecondsAtATenthOfTheSpeed) {
    struct Case {
        int framesAfterPrompt;  ///< Real frames between the prompt showing and the press.
        bool hit;
    };
    // The window polls once a frame from the frame the prompt shows: a press up to its last poll
    // (2.984 s) counts.
    for (const Case c : {Case{-1, true}, Case{186, true}, Case{190, true}, Case{191, false}, Case{192, false}}) {
        SCOPED_TRACE(c.framesAfterPrompt);
        load("Boss1");
        if (c.framesAfterPrompt < 0) boss().setPress();  // Before the window: it counts at once.
        openBoss1Window();
        EXPECT_NEAR(s.time().timeScale(), 0.1f, 0.02f);
        if (c.framesAfterPrompt >= 0) {
            s.step(c.framesAfterPrompt);
            boss().setPress();
        }
        s.step();
        EXPECT_EQ(boss().isSequenceRunning("Attack_QTE"), c.hit);
        EXPECT_EQ(object("Prompt").activeSelf(), false);
        EXPECT_FALSE(boss().started);
        s.step(3 * kSecond);
        EXPECT_EQ(dying(), !c.hit);
        EXPECT_EQ(bossMusic().isPlaying(), false) << "the finish stops it, as does the death screen";
    }
}

TEST_F(QuickTime, Boss1SFinishEndsTheLevelOnRealTimeAndRestoresTheTimeScale) {
    load("Boss1");
    openBoss1Window();
    boss().setPress();
    s.step();
    EXPECT_TRUE(object("Panel").activeSelf());
    // 2 s, the flash (about 1 s), the 2 s hold, 6 s, then the cover: about 12.4 real seconds.
    int frames = 0;
    while (s.engine().activeSceneName() != "2" && frames < 20 * kSecond) {
        s.step();
        ++frames;
        if (frames == 4 * kSecond) {
            EXPECT_FLOAT_EQ(object("Panel/White").getComponent<engine::HudImage>()->color.r, 1.0f);
            EXPECT_LT(s.time().timeScale(), 0.2f) << "the game stays slowed through the cinematic";
        }
    }
    EXPECT_EQ(s.engine().activeSceneName(), "2");
    EXPECT_NEAR(frames * kFrame, 12.4f, 0.1f);
    EXPECT_EQ(s.settings().getString("LastLevel"), "2");
    EXPECT_FLOAT_EQ(s.time().timeScale(), 1.0f);
}

}  // namespace
