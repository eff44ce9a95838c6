// Level "0"'s ambience: the wind rises while the player crosses the open meadow, the hillside and
// the ledge, falls to a murmur in the ruins, and is gone in the boss arena; with sound switched
// off no area plays.

#include <gtest/gtest.h>

#include <string_view>

#include "engine/audio/audio_source.h"
#include "tests/game/game_run.h"

namespace {

using game_run::kSecond;

class Level0Ambience : public game_run::GameRun {
protected:
    engine::AudioSource& wind(std::string_view area) {
        return *at("Ambience/" + std::string(area)).getComponent<engine::AudioSource>();
    }
    void putPlayerAt(float x, float y = 0.02f) {
        at("Player").transform().setPosition({x, y, 0});
        s.step(2);
    }
};

TEST_F(Level0Ambience, TheWindFollowsThePlayerFromTheMeadowToTheRuinsAndStopsAtTheBoss) {
    ASSERT_TRUE(s.load("0"));
    s.step(3 * kSecond);
    // The start is on the meadow: its wind has faded in to its full volume, the ruins are silent.
    EXPECT_TRUE(wind("Meadow Wind").isPlaying());
    EXPECT_GE(wind("Meadow Wind").volume, 0.35f);
    EXPECT_LT(wind("Meadow Wind").volume, 0.36f);
    EXPECT_FALSE(wind("Ruins Wind").isPlaying());

    // Up on the ledge it still blows.
    putPlayerAt(92.0f, 3.22f);
    s.step(kSecond);
    EXPECT_TRUE(wind("Meadow Wind").isPlaying());
    EXPECT_GE(wind("Meadow Wind").volume, 0.35f);

    // In the ruins: the meadow's wind fades out and stops, the ruins' rises to its murmur.
    putPlayerAt(170.0f);
    s.step(3 * kSecond);
    EXPECT_FALSE(wind("Meadow Wind").isPlaying());
    EXPECT_TRUE(wind("Ruins Wind").isPlaying());
    EXPECT_GE(wind("Ruins Wind").volume, 0.15f);
    EXPECT_LT(wind("Ruins Wind").volume, 0.35f) << "lower than over the open ground";

    // In the boss arena no wind plays under the fight.
    putPlayerAt(205.0f);
    s.step(3 * kSecond);
    EXPECT_FALSE(wind("Meadow Wind").isPlaying());
    EXPECT_FALSE(wind("Ruins Wind").isPlaying());
}

TEST_F(Level0Ambience, WithSoundOffNoAreaPlays) {
    s.settings().setInt("Sound", 1);
    ASSERT_TRUE(s.load("0"));
    s.step(3 * kSecond);
    putPlayerAt(170.0f);
    s.step(3 * kSecond);
    EXPECT_FALSE(wind("Meadow Wind").isPlaying());
    EXPECT_FALSE(wind("Ruins Wind").isPlaying());
}

}  // namespace
