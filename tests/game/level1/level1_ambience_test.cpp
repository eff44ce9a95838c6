// Level "1"'s ambience, place by place: which areas sound where the player stands, from the rim's
// wind to the chasm's fire, the mesa's stronger wind, the badlands' murmur and the silence of the
// boss arena.

#include <gtest/gtest.h>

#include "tests/game/level_run.h"

namespace {

const char* const kAreas[] = {"Rim Wind", "Chasm Fire", "Mesa Wind", "Badlands Wind"};

class Level1Ambience : public level_run::LevelRun {
protected:
    Level1Ambience() : LevelRun("1") {}
};

TEST_F(Level1Ambience, EachPlaceSoundsItsOwnAreasAndTheBossArenaNone) {
    const level_run::AmbiencePlace places[] = {
        {"the start", 0.0f, 0.0f, {"Rim Wind"}},   {"the chasm's rim", 58.0f, 0.0f, {"Rim Wind", "Chasm Fire"}},
        {"the mesa", 118.0f, 5.4f, {"Mesa Wind"}}, {"the badlands", 170.0f, 0.0f, {"Badlands Wind"}},
        {"the boss arena", 245.0f, 0.0f, {}},
    };
    expectEachPlaceSounds(kAreas, places);
}

}  // namespace
