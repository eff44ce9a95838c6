// The stage director and the stage events that end a boss, refill it or hand it on: boss 0's
// death and hand-over, the music fade and its switch.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "tests/game/bosses/boss_fixture.h"

namespace {

using boss_fixture::kFrame;
using boss_fixture::kSecond;

class BossDirector : public boss_fixture::BossFight {};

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

TEST_F(BossDirector, ADefeatWhileAStageEventRunsIsLost) {
    load("Boss0");
    defeat();
    s.step(kSecond);
    defeat();
    defeat();
    EXPECT_EQ(boss().curStage, 1);
    EXPECT_TRUE(boss().started);
}

}  // namespace
