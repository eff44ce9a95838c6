// Level "1"'s ambience, place by place: which areas sound where the player stands, from the rim's
// wind to the chasm's fire, the mesa's stronger wind, the badlands' murmur and the silence of the
// boss arena.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "tests/game/game_run.h"

namespace {

using game_run::kSecond;

const char* const kAreas[] = {"Rim Wind", "Chasm Fire", "Mesa Wind", "Badlands Wind"};

class Level1Ambience : public game_run::GameRun {
protected:
    engine::AudioSource& area(const std::string& name) {
        return *at("Ambience/" + name).getComponent<engine::AudioSource>();
    }
};

TEST_F(Level1Ambience, EachPlaceSoundsItsOwnAreasAndTheBossArenaNone) {
    struct Case {
        const char* place;
        float x, y;
        std::vector<std::string> playing;
    };
    const Case cases[] = {
        {"the start", 0.0f, 0.0f, {"Rim Wind"}},   {"the chasm's rim", 58.0f, 0.0f, {"Rim Wind", "Chasm Fire"}},
        {"the mesa", 118.0f, 5.4f, {"Mesa Wind"}}, {"the badlands", 170.0f, 0.0f, {"Badlands Wind"}},
        {"the boss arena", 245.0f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_TRUE(s.load("1"));
        s.step();
        at("Player").transform().setPosition({c.x, c.y + 0.02f, 0});
        s.step(4 * kSecond);
        for (const char* name : kAreas) {
            const bool expected = std::find(c.playing.begin(), c.playing.end(), name) != c.playing.end();
            EXPECT_EQ(area(name).isPlaying(), expected) << name;
            if (expected) {
                EXPECT_GT(area(name).volume, 0.1f) << name << " has faded in";
            }
        }
    }
}

}  // namespace
