// Level "3"'s course, on the game's own content with the systems of a headless run: the cracks,
// the chasms, the climb, the slabs over the sunken dial and the channel under the toppled tower
// are crossed by a running player's jumps and glide (the channel not by a jump, a chasm not
// without one), the arenas' enemies keep apart and escalate, and the HP points lie on the way out
// of the hard parts. Its reach and its breaks: tests/game/level_course_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::Key;
using engine::Rect;
using game_run::kSecond;

class Level3Course : public level_run::LevelRun {
protected:
    Level3Course() : LevelRun("3") {}
};

// The traversal, each part played by running and pressing jump (or glide) at the edge.
TEST_F(Level3Course, TheChasmsTheClimbTheSlabsAndTheChannelAreCrossedByARunningPlayer) {
    const level_run::Crossing crossings[] = {
        {"the first crack", 18.0f, 0.0f, {{23.3f, Key::Up}}, 29.0f, -0.1f},
        {"the hourglass chasm", 57.0f, 0.0f, {{61.3f, Key::Up}}, 68.0f, -0.1f},
        {"the climb onto the terrace", 78.0f, 0.0f, {{82.6f, Key::Up}, {88.6f, Key::Up}}, 93.0f, 3.5f},
        {"the slabs over the sunken dial",
         133.0f,
         0.0f,
         {{137.4f, Key::Up}, {142.4f, Key::Up}, {147.4f, Key::Up}},
         153.0f,
         -0.1f},
        {"onto the dial's rim and under the tower, gliding",
         156.0f,
         0.0f,
         {{160.4f, Key::Up}, {169.0f, Key::Down}},
         176.0f,
         -0.1f},
    };
    ASSERT_NO_FATAL_FAILURE(expectEachCrossed(crossings));
    expectFallsShort({"a jump under the tower, into the channel", 165.0f, 1.2f, {{169.0f, Key::Up}}, 176.0f, -0.1f},
                     -1.0f, 169.5f, 174.5f);
    // Before the recorder runs, the hourglass sand saves nobody: a player who runs on without a
    // jump falls to his death.
    expectFallsShort({"the hourglass chasm without a jump", 57.0f, 0.0f, {}, 68.0f, -0.1f}, -1.0f, 61.5f, 66.5f);
}

TEST_F(Level3Course, ArenasEscalateAndTheirEnemiesEachHaveAnAreaAndKeepApart) {
    const level_run::ArenaCast arenas[] = {{{"Melee(1)", "Archer(1)"}, 1, 0, 1},
                                           {{"Witch(1)", "Melee(2)", "Archer(2)"}, 1, 1, 1},
                                           {{"Melee(3)", "Witch(2)", "Melee(4)", "Archer(3)"}, 2, 1, 1}};
    ASSERT_NO_FATAL_FAILURE(expectArenasEscalate(arenas, /*areasApart=*/true));
    // Arena 1's archer shoots from the sundial's ledge behind the brute; Arena 2's witch waits at
    // the terrace's foot, where the player lands, and the other two come from the far side.
    EXPECT_GT(homeOf("Archer(1)"), homeOf("Melee(1)"));
    EXPECT_GT(at("Archer(1)").transform().position().y, at("Melee(1)").transform().position().y + 0.3f);
    const Rect terrace = at("Ground/Terrace").getComponent<engine::BoxCollider2D>()->bounds();
    const float drop = terrace.x + terrace.width;
    EXPECT_LT(homeOf("Witch(1)"), drop + 3.0f);
    EXPECT_GT(homeOf("Melee(2)"), drop + 8.0f);
    EXPECT_GT(homeOf("Archer(2)"), homeOf("Melee(2)"));
}

// Two HP points on the far shore past the sunken dial (after Arena 2 and the slabs), two before
// the boss, each bouncing and hopping on the walk for a few seconds without rolling off.
TEST_F(Level3Course, HPPointsStayOnTheWalkAfterTheSunkenDialAndBeforeTheBoss) {
    std::vector<engine::Transform*> points = at("Pickups").transform().children();
    std::vector<float> lowest(points.size(), 1e9f);
    for (int frame = 0; frame < 4 * kSecond; ++frame) {
        s.step();
        for (std::size_t i = 0; i < points.size(); ++i)
            lowest[i] = std::min(lowest[i], points[i]->gameObject().transform().position().y);
    }
    const float arenaTwoEnd = areaOf(at("Arena 2c")).x + areaOf(at("Arena 2c")).width;
    const float arenaThreeStart = areaOf(at("Arena 3a")).x;
    const float arenaThreeEnd = areaOf(at("Arena 3d")).x + areaOf(at("Arena 3d")).width;
    const float bossArena = areaOf(at("Boss Arena")).x;
    int afterTwo = 0, beforeBoss = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Vec3 p = points[i]->gameObject().transform().position();
        SCOPED_TRACE(p.x);
        EXPECT_GT(lowest[i], -0.1f) << "never below the walk";
        if (p.x > arenaTwoEnd && p.x < arenaThreeStart) ++afterTwo;
        if (p.x > arenaThreeEnd && p.x < bossArena) ++beforeBoss;
    }
    EXPECT_GE(afterTwo, 2);
    EXPECT_GE(beforeBoss, 2);
}

}  // namespace
