// Level "4"'s ambience, place by place: the rain's curtains sound over the whole course, one at a
// time where the player stands, the wind with them on the high wall walk, and the keep of the boss
// arena is out of the rain, where the boss music takes over.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "tests/game/level_run.h"

namespace {

using game_run::kSecond;

const char* const kAreas[] = {"High Wind"};

struct Place {
    const char* place;
    float x, y;
    bool wind, rain;
};

const Place kPlaces[] = {
    {"the start", 0.0f, 0.0f, false, true},           {"the broken bridge's middle plank", 71.5f, 0.9f, false, true},
    {"the high wall walk", 136.0f, 3.6f, true, true}, {"the bastion's ledge", 153.0f, 1.2f, true, true},
    {"the storm rampart", 200.0f, 0.0f, false, true}, {"the gate's approach", 243.0f, 0.0f, false, true},
    {"the boss arena", 263.0f, 0.0f, false, false},
};

class Level4Ambience : public level_run::LevelRun {
protected:
    Level4Ambience() : LevelRun("4") {}
};

TEST_F(Level4Ambience, TheWindSoundsOnTheWallWalkOnly) {
    std::vector<level_run::AmbiencePlace> places;
    for (const Place& p : kPlaces) {
        places.push_back({p.place, p.x, p.y, {}});
        if (p.wind) places.back().playing.push_back("High Wind");
    }
    expectEachPlaceSounds(kAreas, places);
}

TEST_F(Level4Ambience, OneCurtainOfRainSoundsWhereverThePlayerStandsButInTheKeep) {
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.place);
        ASSERT_NO_FATAL_FAILURE(reload());
        placeAt(p.x, p.y);
        s.step(4 * kSecond);
        int playing = 0;
        for (engine::Transform* curtain : at("Rain").transform().children()) {
            const auto* sound = curtain->gameObject().getComponent<engine::AudioSource>();
            ASSERT_NE(sound, nullptr);
            if (sound->isPlaying() && sound->volume > 0.1f) ++playing;
        }
        EXPECT_EQ(playing, p.rain ? 1 : 0);
    }
}

}  // namespace
