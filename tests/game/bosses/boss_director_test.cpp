// The stage director and the stage events that end a boss, refill it or hand it on: boss 0's
// death and hand-over, the music fade and its switch.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_data.h"
#include "tests/game/bosses/boss_fixture.h"

namespace {

using boss_fixture::kFrame;
using boss_fixture::kSecond;

// In these tests a defeat raises curStage by one and, where that stage has an event, sets started;
// until started clears again, further defeats change nothing.
class BossDirector : public boss_fixture::BossFight {};

// Follows the whole hand-over, from the stage event to the next level being the active scene, with
// its number stored as the last level.
TEST_F(BossDirector, Boss0DiesAndHandsOverToLevel1AfterSixSecondsAndTheCover) {
    load("Boss0");
    defeat();
    EXPECT_TRUE(boss().started);
    EXPECT_EQ(boss().curStage, 1);
    s.step();
    EXPECT_FALSE(hudShown());
    EXPECT_TRUE(animator("Boss").getTrigger("Death"));
    EXPECT_EQ(health().getHP(), 0) << "the boss halt empties the rows";

    // Six scaled seconds, then the cover's time (1.4 s here) of real time, then the load.
    const int expected = 6 * kSecond + static_cast<int>(1.4f / kFrame);
    // Starts at 1 for the step already taken above. At 60 frames a second the expected count is
    // 360 + 84 = 444, and the loop's limit of ten seconds stops a hand-over that doesn't come.
    int frames = 1;
    while (s.engine().activeSceneName() != "1" && frames < 10 * kSecond) {
        s.step();
        ++frames;
    }
    EXPECT_EQ(s.engine().activeSceneName(), "1");
    EXPECT_NEAR(frames, expected, 3);
    EXPECT_EQ(s.settings().getString("LastLevel"), "1");
    EXPECT_NE(s.find("Level1"), nullptr);
}

// The fade is linear over ten seconds, so half the volume is left after five. With the setting at
// 1 the volume is left alone, and in both cases the source is still playing at that time.
TEST_F(BossDirector, Boss0SMusicFadesOverTenSecondsUnlessMusicIsOff) {
    struct Case {
        int music;
        float volumeAfterFiveSeconds;
        bool playing;
    };
    for (const Case c : {Case{0, 0.5f, true}, Case{1, 1.0f, true}}) {
        SCOPED_TRACE(c.music);
        load("Boss0");
        s.settings().setInt("Music", c.music);
        defeat();
        s.step(5 * kSecond);
        EXPECT_NEAR(bossMusic().volume, c.volumeAfterFiveSeconds, 0.02f);
        EXPECT_EQ(bossMusic().isPlaying(), c.playing);
    }
}

// The two extra defeats come a second into the six-second event. Had they counted, curStage would
// stand at 3.
TEST_F(BossDirector, ADefeatWhileAStageEventRunsIsLost) {
    load("Boss0");
    defeat();
    s.step(kSecond);
    defeat();
    defeat();
    EXPECT_EQ(boss().curStage, 1);
    EXPECT_TRUE(boss().started);
}

float overlayAlpha(boss_fixture::BossFight& t) { return t.overlayImage().color.a; }

// Walks through the phase change in order: the brain goes off, the overlay darkens, the health is
// refilled behind it, the overlay clears, and the HUD and the brain come back. Only then does a
// second defeat count.
TEST_F(BossDirector, Boss1SPhaseChangeRefillsItAndItsSecondDefeatStartsTheQuickTimeStage) {
    load("Boss1");
    defeat();
    EXPECT_TRUE(animator("Boss").getBool("D0"));
    EXPECT_FALSE(object("Boss").getComponent<game::Enemy_0>()->enabled());
    // A hit landing during the phase change is lost.
    s.step(kSecond / 2);
    defeat();
    EXPECT_EQ(boss().curStage, 1);
    EXPECT_FALSE(animator("Boss").getTrigger("AQTE"));

    runUntil([&] { return object("Boss1Anims/Layer/Overlay").activeSelf(); }, 1.0f);
    EXPECT_FALSE(hudShown());
    EXPECT_FLOAT_EQ(object("Boss").getComponent<game::EnemyData>()->timerToAttack, 0.0f);
    // Ten steps of a tenth, 0.08 s apart, to opaque (the first in the frame it shows); as many
    // to clear.
    EXPECT_FLOAT_EQ(overlayAlpha(*this), 0.1f);
    // The step to 0.1 has already happened, so the count starts at 1, and nine more changes up to
    // 1.0 make ten. A fade that sticks leaves last unchanged and runs the count to 20, which fails
    // the check below instead of hanging.
    int steps = 1;
    for (float last = overlayAlpha(*this); last < 1.0f && steps < 20; ++steps) {
        runUntil([&] { return overlayAlpha(*this) != last; }, 0.2f);
        last = overlayAlpha(*this);
    }
    EXPECT_EQ(steps, 10);
    EXPECT_FLOAT_EQ(overlayAlpha(*this), 1.0f);
    // The refill is awaited while the overlay is opaque. Both the numbers and the rows of icons
    // are checked, as the icons have to be rebuilt to match.
    runUntil([&] { return health().HPPoints == 12; }, 0.2f);
    EXPECT_EQ(health().HPPoints, 12);
    EXPECT_EQ(health().DefPoints, 5);
    EXPECT_EQ(icons("Boss/HP"), 12);
    EXPECT_EQ(icons("Boss/Def"), 5);
    EXPECT_FALSE(animator("Boss").getBool("D0"));

    runUntil([&] { return object("Boss1Event").activeSelf(); }, 1.2f);
    EXPECT_FLOAT_EQ(overlayAlpha(*this), 0.9f);
    // The same count downwards: 0.9 is the first of the ten steps, seen in the frame in which
    // Boss1Event comes on.
    steps = 1;
    for (float last = overlayAlpha(*this); last > 0.0f && steps < 20; ++steps) {
        runUntil([&] { return overlayAlpha(*this) != last; }, 0.2f);
        last = overlayAlpha(*this);
    }
    EXPECT_EQ(steps, 10);
    runUntil([&] { return hudShown(); }, 0.2f);
    EXPECT_FALSE(object("Boss1Anims/Layer/Overlay").activeSelf());
    EXPECT_TRUE(hudShown());
    EXPECT_TRUE(object("Boss").getComponent<game::Enemy_0>()->enabled());
    EXPECT_FALSE(boss().started);

    defeat();
    EXPECT_EQ(boss().curStage, 2);
    EXPECT_TRUE(animator("Boss").getTrigger("AQTE")) << "stageEvent_11 began";
}

// Here stage 0 runs from loading alone, so curStage is 1 before any defeat. Each cutscene stage
// holds started for a second, which is why the loop waits a second and a frame before the next
// defeat.
TEST_F(BossDirector, ABossWhoseHealthHasAEntersStageZeroAtTheStartAndHandsEachStageToACutscene) {
    load("Boss5");
    // The scene's start ran stage 0: its cutscene, not written yet, says so.
    EXPECT_EQ(boss().curStage, 1);
    EXPECT_TRUE(boss().started) << "shielded for the first second";
    EXPECT_EQ(log.count("the cutscene event_0 is not built yet"), 1);
    s.step(kSecond + 1);
    EXPECT_FALSE(boss().started);
    for (const char* cutscene : {"event_1", "event_2"}) {
        defeat();
        s.step();
        EXPECT_EQ(log.count(std::string("the cutscene ") + cutscene + " is not built yet"), 1) << cutscene;
        defeat();  // Within the second: lost.
        s.step(kSecond + 1);
    }
    EXPECT_EQ(boss().curStage, 3);
    defeat();
    EXPECT_EQ(boss().curStage, 4) << "a stage past the last is used up";
    // The event's name is the boss's number followed by the stage it had before the defeat: boss 5
    // at stage 3 asks for stageEvent_53, though curStage already reads 4.
    EXPECT_EQ(log.count("no stage event stageEvent_53"), 1);
}

// Each case takes away one thing the phase change uses. The change must then log a single line
// about the boss and still run to its end, or the player would be left without a HUD and facing a
// boss with no brain.
TEST_F(BossDirector, WhatTheSceneDoesNotSupplyIsNamedOnceAndThePhaseChangeStillGivesTheFightBack) {
    struct Case {
        const char* name;
        const char* logged;  ///< A part of the one line naming the boss.
        std::function<void(BossDirector&)> breakScene;
    };
    const Case cases[] = {
        {"no overlay", "BossAnims", [](BossDirector& t) { t.boss().BossAnims.reset(); }},
        {"no eventObject", "eventObject", [](BossDirector& t) { t.boss().eventObject.reset(); }},
        {"no HP bar", "no HP bar", [](BossDirector& t) { t.s.engine().destroy(t.object("Boss/Hit")); }},
        {"an HP bar without its row", "no HP bar", [](BossDirector& t) { t.health().HPPanel.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's own log on purpose of counting: each case gets a fresh capture, so a
        // line from the case before can't make up the one expected here.
        testing_support::LogCapture log;
        load("Boss1");
        c.breakScene(*this);
        s.step();
        // Calls the transition directly instead of through a defeat, because two of the cases have
        // damaged the health that a defeat would go through.
        boss().callStageTransition();
        s.step(5 * kSecond);
        EXPECT_EQ(log.count("'Boss'"), 1) << log.all();
        EXPECT_EQ(log.count(c.logged), 1) << log.all();
        EXPECT_TRUE(hudShown());
        EXPECT_TRUE(object("Boss").getComponent<game::Enemy_0>()->enabled());
        EXPECT_FALSE(boss().started);
    }
}

// Stage 7 is set by hand to reach a number with no event. The stage is still used up, but started
// stays false, so the fight isn't locked waiting for an event that would have to end it.
TEST_F(BossDirector, AStageWithoutAnEventIsUsedUpAndStartsNothing) {
    load("Boss0");
    boss().curStage = 7;
    defeat();
    EXPECT_EQ(boss().curStage, 8);
    EXPECT_FALSE(boss().started);
    EXPECT_EQ(log.count("'Boss': no stage event stageEvent_07"), 1);
    s.step(kSecond);
    EXPECT_TRUE(hudShown());
}

}  // namespace
