// Level "2"'s ambience, place by place: which areas sound where the player stands, the marsh's
// own night sounds everywhere up to the boss arena, the wind on the shore and the terrace, the
// water where the walk crosses it, and the silence of the boss arena.

#include <gtest/gtest.h>

#include "tests/game/level_run.h"

namespace {

const char* const kAreas[] = {"Shore Wind", "Marsh", "Boardwalk Water", "Channel Water", "Last Water", "Terrace Wind"};

class Level2Ambience : public level_run::LevelRun {
protected:
    Level2Ambience() : LevelRun("2") {}
};

TEST_F(Level2Ambience, EachPlaceSoundsItsOwnAreasAndTheBossArenaNone) {
    const level_run::AmbiencePlace places[] = {
        {"the start", 0.0f, 0.0f, {"Shore Wind", "Marsh"}},
        {"the boardwalk", 32.0f, 0.0f, {"Shore Wind", "Marsh", "Boardwalk Water"}},
        {"the causeway", 95.0f, 1.2f, {"Marsh", "Channel Water"}},
        {"the terrace", 133.0f, 3.6f, {"Marsh", "Terrace Wind"}},
        {"the last water", 180.0f, 0.0f, {"Marsh", "Last Water"}},
        {"the boss arena", 250.0f, 0.0f, {}},
    };
    expectEachPlaceSounds(kAreas, places);
}

}  // namespace
