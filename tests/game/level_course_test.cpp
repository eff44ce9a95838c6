// The courses of levels 2 to 4 on the game's own content with the systems of a headless run:
// every stretch from the start to the boss arena's floor is within a jump or a glide of one before
// it, with exactly one crossing that only a glide makes, and nothing above the course's own
// height reached; every break in the walk kills and has a bottom under it. Each level's own
// crossings, arenas and pickups are tested in its folder.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::Rect;

struct CourseCase {
    const char* level;
    float highest;       ///< No top above this is reached: what hangs over the walk, the end walls.
    const char* course;  ///< Where the course stays.
    float bossMiddle;    ///< The boss arena's floor, reached from the start.
    const char* glide;   ///< The one crossing only a glide makes.
    int breaks;          ///< Breaks in the walk (overhead pieces, 2 or more up, are no floor).
    const char* which;
};
void PrintTo(const CourseCase& c, std::ostream* os) { *os << "level " << c.level; }

class LevelCourse : public level_run::LevelRun, public ::testing::WithParamInterface<CourseCase> {
protected:
    LevelCourse() : LevelRun(GetParam().level) {}
};

TEST_P(LevelCourse, EveryStretchFromTheStartToTheBossArenaIsWithinAJumpOrAGlideOfTheLast) {
    const CourseCase& c = GetParam();
    int glidesNeeded = 0;
    const std::vector<Rect> reached = level_checks::reachedByJumpsAndGlides(level_checks::groundTops(s), glidesNeeded);
    ASSERT_FALSE(reached.empty());
    EXPECT_TRUE(level_checks::staysUnder(reached, c.highest)) << "the course stays " << c.course;
    EXPECT_TRUE(level_checks::reachesTheWalkingLineAt(reached, c.bossMiddle))
        << "the boss arena's floor is reached from the start";
    EXPECT_EQ(glidesNeeded, 1) << "one crossing, " << c.glide << ", only a glide makes";
}

TEST_P(LevelCourse, EveryBreakInTheWalkKillsAndHasABottom) {
    const CourseCase& c = GetParam();
    EXPECT_EQ(level_checks::expectEveryBreakKillsAndHasABottom(s, level_checks::groundTops(s), 2.0f), c.breaks)
        << c.which;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelCourse,
    ::testing::Values(CourseCase{"2", 4.0f, "in the marsh, under the trunk and the banks' tops", 257.0f,
                                 "the channel's", 7,
                                 "the boardwalk's two, the stump's two, the channel and the last water's two"},
                      CourseCase{"3", 4.0f, "on the plain, under the toppled tower and the bluffs' tops", 245.0f,
                                 "the channel's under the tower", 6,
                                 "the first crack, the hourglass chasm, the sunken dial's three and the channel"},
                      CourseCase{"4", 6.0f, "on the ramparts, under the hoarding and the bastions' tops", 263.0f,
                                 "the breach under the hoarding", 7,
                                 "the first chasm, the bridge's four gaps, the breach and the last chasm"}),
    [](const auto& info) { return "Level" + std::string(info.param.level); });

}  // namespace
