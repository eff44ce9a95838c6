// The quick-time finishes: boss 1's slow-motion window on real time, boss 4's two windows on
// scaled time, the presses that count and those that do not, and what each ending leads to.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "game/scenery/level4_thunder.h"
#include "tests/game/bosses/boss_fixture.h"

namespace {

using boss_fixture::kFrame;
using boss_fixture::kSecond;

class QuickTime : public boss_fixture::BossFight {};

/// Boss 1's fight at a frame rate of its own: 32, 64 or 128 frames a second.
class Boss1SlowDown : public boss_fixture::BossFight, public testing::WithParamInterface<float> {
protected:
    Boss1SlowDown() : BossFight(GetParam()) {}
};

TEST_P(Boss1SlowDown, SlowsTheGameToATenthInAboutNineTenthsOfARealSecondWhateverTheFrameRate) {
    load("Boss1");
    defeat();
    runUntil([&] { return !boss().started; }, 5.0f);
    defeat();
    EXPECT_TRUE(animator("Boss").getTrigger("AQTE"));
    EXPECT_FALSE(hudShown());
    s.step(static_cast<int>(1.1f / frame) + 1);
    EXPECT_FLOAT_EQ(animator("Player").getFloat("MoveDir"), 1.0f) << "the player faces the boss";
    const float x0 = object("Boss").transform().position().x;
    const double t0 = s.time().time();
    int frames = 0;
    while (!object("Prompt").activeSelf() && frames < static_cast<int>(3 / frame)) {
        s.step();
        ++frames;
    }
    EXPECT_NEAR(frames * frame, 0.9f, 2 * frame);
    EXPECT_GT(s.time().timeScale(), 0.1f);
    EXPECT_LT(s.time().timeScale(), 0.1f + 2 * frame);
    // The boss drifts 2 units per scaled second along its heading (left).
    const double scaled = s.time().time() - t0;
    EXPECT_NEAR(object("Boss").transform().position().x - x0, -2.0 * scaled, 0.05);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Boss1SlowDown, testing::Values(1.0f / 32, 1.0f / 64, 1.0f / 128),
                         [](const auto& info) { return std::to_string(static_cast<int>(1 / info.param)) + "fps"; });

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

namespace {

/// Boss 4's props as its finish leaves them.
class Boss4 : public QuickTime {
protected:
    void SetUp() override { load("Boss4"); }
    /// Presses after `frames` more frames, then runs the frame that polls the press.
    void pressAfter(int frames) {
        s.step(frames);
        boss().setPress();
        s.step();
    }
    float flashRed() { return object("Flashes/Flash").getComponent<engine::HudImage>()->color.r; }
    /// The first window won: a press 4 scaled seconds into the stage event.
    void winFirst() {
        defeat();
        pressAfter(4 * kSecond - 1);
        ASSERT_TRUE(boss().isSequenceRunning("Attack_QTE_01"));
    }
};

TEST_F(Boss4, TheFirstFlashShowsThePromptAtThreeSecondsAndTheWindowRunsTwoScaledSeconds) {
    struct Case {
        int framesAfterDefeat;
        bool hit;
    };
    // The window polls from 3 s to the last frame before 5 s; an earlier press counts at 3 s.
    for (const Case c : {Case{kSecond, true}, Case{5 * kSecond - 2, true}, Case{5 * kSecond, false}}) {
        SCOPED_TRACE(c.framesAfterDefeat);
        load("Boss4");
        defeat();
        EXPECT_TRUE(s.component<game::Level4Thunder>("Thunder")->StopThunder);
        if (c.framesAfterDefeat > 3 * kSecond) {
            s.step(3 * kSecond + 1);
            EXPECT_TRUE(object("Prompt").activeSelf());
            EXPECT_FLOAT_EQ(flashRed(), 1.0f) << "black to white in one second";
            EXPECT_TRUE(object("Bird").activeSelf());
            pressAfter(c.framesAfterDefeat - (3 * kSecond + 1));
        } else {
            pressAfter(c.framesAfterDefeat);
            s.step(3 * kSecond - c.framesAfterDefeat);
        }
        EXPECT_EQ(boss().isSequenceRunning("Attack_QTE_01"), c.hit);
        EXPECT_FALSE(object("Prompt").activeSelf());
        EXPECT_FLOAT_EQ(flashRed(), 0.0f) << "a closed window leaves the flash black";
        s.step(3 * kSecond);
        EXPECT_EQ(dying(), !c.hit);
        EXPECT_TRUE(boss().started) << "a first miss accepts no more stage calls; a hit runs on";
    }
}

TEST_F(Boss4, TheSecondWindowForgetsPressesOfItsFirstTwoSecondsAndRunsTwoPointFour) {
    struct Case {
        int framesAfterFirstHit;  ///< When the second press comes; -1: none.
        bool hit;
    };
    // Cleared 2 s after the first success, then polled for 2.4 s: to the last frame before 4.4 s.
    for (const Case c :
         {Case{kSecond, false}, Case{2 * kSecond + 2, true}, Case{278, true}, Case{283, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.framesAfterFirstHit);
        load("Boss4");
        winFirst();
        if (c.framesAfterFirstHit >= 0) pressAfter(c.framesAfterFirstHit);
        // A hit gives the fight up at once; a miss after the player's death scene (4 s).
        runUntil([&] { return !boss().started; }, 9.0f);
        EXPECT_EQ(boss().isSequenceRunning("Attack_QTE_02"), c.hit);
        EXPECT_EQ(animator("Duel").getTrigger("DeathEnemy"), c.hit);
        EXPECT_EQ(animator("Duel").getTrigger("DeathPlayer"), !c.hit);
        EXPECT_EQ(dying(), !c.hit);
        s.step(2 * kSecond);
        EXPECT_FALSE(object("Prompt").activeSelf()) << "also after a hit before the prompt showed";
    }
}

TEST_F(Boss4, TheStageSilencesTheMusicAtOnceAndTheAreaAmbienceUnlessTheirSwitchesAreOff) {
    struct Case {
        int music, sound;
        bool musicPlays, ambiencePlays;
    };
    for (const Case c : {Case{0, 0, false, false}, Case{1, 0, true, false}, Case{0, 1, false, true}}) {
        SCOPED_TRACE(testing::Message() << "Music " << c.music << ", Sound " << c.sound);
        load("Boss4");
        s.settings().setInt("Music", c.music);
        s.settings().setInt("Sound", c.sound);
        defeat();
        s.step(2);
        EXPECT_EQ(bossMusic().isPlaying(), c.musicPlays) << "StopSound(100) silences it in a frame";
        EXPECT_FLOAT_EQ(bossMusic().volume, c.musicPlays ? 1.0f : 0.0f);
        s.step(2 * kSecond);
        EXPECT_EQ(object("Ambience").getComponent<engine::AudioSource>()->isPlaying(), c.ambiencePlays);
    }
}

TEST_F(Boss4, ASecondHitEndsInLevel5AndASecondMissInThePlayersDeath) {
    winFirst();
    s.step(kSecond);
    EXPECT_TRUE(object("Figure").activeSelf());
    EXPECT_FALSE(object("Bird").activeSelf());
    EXPECT_LT(object("Bird").transform().position().x, -400.0f) << "flown out to the left";
    pressAfter(2 * kSecond);
    // The last flash (1 s from black), 4 s, then the cover.
    int frames = 0;
    while (s.engine().activeSceneName() != "5" && frames < 10 * kSecond) {
        s.step();
        ++frames;
    }
    EXPECT_EQ(s.engine().activeSceneName(), "5");
    EXPECT_NEAR(frames * kFrame, 6.4f, 0.1f);
    EXPECT_EQ(s.settings().getString("LastLevel"), "5");

    load("Boss4");
    winFirst();
    s.step(static_cast<int>(4.4f * kSecond) + 2);
    EXPECT_TRUE(animator("Duel").getTrigger("DeathPlayer"));
    EXPECT_TRUE(object("Boss4Event").activeSelf());
    s.step(4 * kSecond);
    EXPECT_FALSE(object("Boss4Event").activeSelf());
    EXPECT_TRUE(dying());
}

}  // namespace

namespace {

TEST_F(QuickTime, PropsTheSceneDoesNotSupplyAreNamedOnceAndTheFinishStillEnds) {
    // Boss 1 with only its prompt: the cinematic has no panel and no actors, yet ends the level.
    load("Boss1");
    boss().other.resize(1);
    openBoss1Window();
    boss().setPress();
    runUntil([&] { return s.engine().activeSceneName() == "2"; }, 15.0f);
    for (const char* prop : {"other[1]", "other[2]", "other[3]", "other[4]", "other[5]"})
        EXPECT_EQ(log.count(prop), 1) << prop << "\n" << log.all();
    EXPECT_EQ(s.settings().getString("LastLevel"), "2");

    // Boss 4 without its prompt: the windows run unseen, and the first one ends in the death screen.
    load("Boss4");
    boss().other.resize(2);
    defeat();
    s.step(6 * kSecond);
    EXPECT_TRUE(dying());
    EXPECT_EQ(log.count("needs other[2]"), 1) << log.all();
    EXPECT_EQ(log.count("needs other[3]"), 1) << "the bird, for the first flash and its flight";
}

}  // namespace

namespace {

TEST_F(QuickTime, WithMusicOffNoStageEventTouchesTheBossMusic) {
    struct Case {
        const char* scene;
        std::function<void()> play;  ///< The boss's stages to their end, short of the next level.
    };
    const Case cases[] = {
        {"Boss0",
         [&] {
             defeat();
             s.step(7 * kSecond);
         }},
        {"Boss1",
         [&] {
             openBoss1Window();
             boss().setPress();
             s.step(5 * kSecond);
         }},
        {"Boss4",
         [&] {
             defeat();
             s.step(4 * kSecond);
             boss().setPress();
             s.step(3 * kSecond);
             boss().setPress();
             s.step(3 * kSecond);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        load(c.scene);
        s.settings().setInt("Music", 1);
        c.play();
        EXPECT_EQ(s.engine().activeSceneName(), c.scene);
        EXPECT_TRUE(bossMusic().isPlaying());
        EXPECT_FLOAT_EQ(bossMusic().volume, 1.0f);
    }
}

}  // namespace
