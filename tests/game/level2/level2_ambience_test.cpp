// Level "2"'s ambience, place by place: which areas sound where the player stands, the marsh's
// own night sounds everywhere up to the boss arena, the wind on the shore and the terrace, the
// water where the walk crosses it, and the silence of the boss arena.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "tests/game/game_run.h"

namespace {

using game_run::kSecond;

const char* const kAreas[] = {"Shore Wind", "Marsh", "Boardwalk Water", "Channel Water", "Last Water", "Terrace Wind"};

class Level2Ambience : public game_run::GameRun {
protected:
    engine::AudioSource& area(const std::string& name) {
        return *at("Ambience/" + name).getComponent<engine::AudioSource>();
    }
};

TEST_F(Level2Ambience, EachPlaceSoundsItsOwnAreasAndTheBossArenaNone) {
    struct Case {
        const char* place;
        float x, y;
        std::vector<std::string> playing;
    };
    const Case cases[] = {
        {"the start", 0.0f, 0.0f, {"Shore Wind", "Marsh"}},
        {"the boardwalk", 32.0f, 0.0f, {"Shore Wind", "Marsh", "Boardwalk Water"}},
        {"the causeway", 95.0f, 1.2f, {"Marsh", "Channel Water"}},
        {"the terrace", 133.0f, 3.6f, {"Marsh", "Terrace Wind"}},
        {"the last water", 180.0f, 0.0f, {"Marsh", "Last Water"}},
        {"the boss arena", 250.0f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_TRUE(s.load("2"));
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
