// Level "3"'s ambience, place by place: the wind over the salt flats, the clocks ticking in the
// ruins and about the toppled tower, a thin wind over the sunken dial, and the silence of the
// boss arena.

#include <gtest/gtest.h>

#include "tests/game/level_run.h"

namespace {

const char* const kAreas[] = {"Flat Wind", "Clock Ruins", "Dial Wind", "Fallen Clock", "Last Wind"};

class Level3Ambience : public level_run::LevelRun {
protected:
    Level3Ambience() : LevelRun("3") {}
};

TEST_F(Level3Ambience, EachPlaceSoundsItsOwnAreasAndTheBossArenaNone) {
    const level_run::AmbiencePlace places[] = {
        {"the start", 0.0f, 0.0f, {"Flat Wind"}},
        {"the clock ruins", 75.0f, 0.0f, {"Clock Ruins"}},
        {"the terrace", 98.0f, 3.6f, {"Clock Ruins"}},
        {"a slab over the sunken dial", 141.5f, 0.8f, {"Dial Wind"}},
        {"the dial's rim, under the tower", 166.0f, 1.2f, {"Fallen Clock"}},
        {"the last flat", 205.0f, 0.0f, {"Last Wind"}},
        {"the boss arena", 245.0f, 0.0f, {}},
    };
    expectEachPlaceSounds(kAreas, places);
}

}  // namespace
