// Level "4"'s course, on the game's own content with the systems of a headless run: the chasms,
// the broken bridge's planks, the climb onto the high wall walk and the breach under the fallen
// hoarding are crossed by a running player's jumps and glide (the breach not by a jump, the bridge
// not without its jumps), the arenas' enemies keep apart and escalate, and the HP points lie on
// the way out of the hard parts. Its reach and its breaks: tests/game/level_course_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::Key;
using engine::Rect;
using game_run::kSecond;

class Level4Course : public level_run::LevelRun {
protected:
    Level4Course() : LevelRun("4") {}
};

// The traversal, each part played by running and pressing jump (or glide) at the edge.
TEST_F(Level4Course, TheChasmsTheBridgeTheClimbAndTheBreachAreCrossedByARunningPlayer) {
    const level_run::Crossing crossings[] = {
        {"the first chasm", 16.0f, 0.0f, {{21.3f, Key::Up}}, 28.0f, -0.1f},
        {"the broken bridge, plank by plank",
         58.5f,
         0.0f,
         {{61.3f, Key::Up}, {66.8f, Key::Up}, {72.3f, Key::Up}, {77.8f, Key::Up}},
         83.0f,
         -0.1f},
        {"the climb onto the high wall walk", 106.0f, 0.0f, {{110.6f, Key::Up}, {116.6f, Key::Up}}, 120.0f, 3.5f},
        {"off the wall walk and under the hoarding, gliding", 148.0f, 3.6f, {{155.0f, Key::Down}}, 162.0f, -0.1f},
        {"the last chasm", 227.0f, 0.0f, {{231.3f, Key::Up}}, 238.0f, -0.1f},
    };
    ASSERT_NO_FATAL_FAILURE(expectEachCrossed(crossings));
    expectFallsShort({"a jump under the hoarding, into the breach", 151.0f, 1.2f, {{155.0f, Key::Up}}, 162.0f, -0.1f},
                     -1.0f, 155.5f, 160.5f);
    expectFallsShort({"the bridge without a jump", 58.5f, 0.0f, {}, 83.0f, -0.1f}, -1.0f, 61.5f, 81.0f);
}

TEST_F(Level4Course, ArenasEscalateAndTheirEnemiesEachHaveAnAreaAndKeepApart) {
    const level_run::ArenaCast arenas[] = {{{"Melee(1)", "Melee(2)"}, 2, 0, 0},
                                           {{"Witch(1)", "Melee(3)", "Archer(1)"}, 1, 1, 1},
                                           {{"Melee(4)", "Witch(2)", "Archer(2)", "Melee(5)", "Witch(3)"}, 2, 2, 1}};
    ASSERT_NO_FATAL_FAILURE(expectArenasEscalate(arenas, /*areasApart=*/true));
    // Arena 1's brutes come from both sides of the rampart's middle; Arena 2's archer shoots from
    // the tower top over the wall walk.
    const Rect first = areaOf(at("Arena 1a"));
    const Rect second = areaOf(at("Arena 1b"));
    const float middle = (first.x + second.x + second.width) / 2.0f;
    EXPECT_LT(homeOf("Melee(1)"), middle - 8.0f);
    EXPECT_GT(homeOf("Melee(2)"), middle + 8.0f);
    EXPECT_GT(at("Archer(1)").transform().position().y, at("Melee(3)").transform().position().y + 1.5f);
}

// Two HP points after the broken bridge, two past the breach, two before the boss, each bouncing
// and hopping on the walk for a few seconds without rolling off.
TEST_F(Level4Course, HPPointsStayOnTheWalkAfterTheHardPartsAndBeforeTheBoss) {
    std::vector<engine::Transform*> points = at("Pickups").transform().children();
    std::vector<float> lowest(points.size(), 1e9f);
    for (int frame = 0; frame < 4 * kSecond; ++frame) {
        s.step();
        for (std::size_t i = 0; i < points.size(); ++i)
            lowest[i] = std::min(lowest[i], points[i]->gameObject().transform().position().y);
    }
    const float bridgeEnd = 81.0f, climb = 112.0f, breachEnd = 160.0f;
    const float arenaThreeStart = areaOf(at("Arena 3a")).x;
    const float arenaThreeEnd = areaOf(at("Arena 3e")).x + areaOf(at("Arena 3e")).width;
    const float bossArena = areaOf(at("Boss Arena")).x;
    int afterBridge = 0, afterBreach = 0, beforeBoss = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Vec3 p = points[i]->gameObject().transform().position();
        SCOPED_TRACE(p.x);
        EXPECT_GT(lowest[i], -0.1f) << "never below the walk";
        if (p.x > bridgeEnd && p.x < climb) ++afterBridge;
        if (p.x > breachEnd && p.x < arenaThreeStart) ++afterBreach;
        if (p.x > arenaThreeEnd && p.x < bossArena) ++beforeBoss;
    }
    EXPECT_GE(afterBridge, 2);
    EXPECT_GE(afterBreach, 2);
    EXPECT_GE(beforeBoss, 2);
}

}  // namespace
