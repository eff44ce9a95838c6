// Level "4"'s ambience, place by place: the rain over the whole course, the wind with it on the
// high wall walk, and the rain's silence in the boss arena, where the boss music takes over.

#include <gtest/gtest.h>

#include "tests/game/level_run.h"

namespace {

const char* const kAreas[] = {"Rampart Rain", "Wall Rain", "High Wind", "Storm Rain"};

class Level4Ambience : public level_run::LevelRun {
protected:
    Level4Ambience() : LevelRun("4") {}
};

TEST_F(Level4Ambience, TheRainSoundsEverywhereButTheBossArenaAndTheWindOnTheWallWalk) {
    const level_run::AmbiencePlace places[] = {
        {"the start", 0.0f, 0.0f, {"Rampart Rain"}},
        {"the broken bridge's middle plank", 71.5f, 0.9f, {"Rampart Rain"}},
        {"the high wall walk", 136.0f, 3.6f, {"Wall Rain", "High Wind"}},
        {"the bastion's ledge", 153.0f, 1.2f, {"Wall Rain", "High Wind"}},
        {"the storm rampart", 200.0f, 0.0f, {"Storm Rain"}},
        {"the gate's approach", 241.0f, 0.0f, {"Storm Rain"}},
        {"the boss arena", 263.0f, 0.0f, {}},
    };
    expectEachPlaceSounds(kAreas, places);
}

}  // namespace
