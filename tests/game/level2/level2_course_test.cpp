// Level "2"'s course, on the game's own content with the systems of a headless run: the breaks,
// the stump, the channel and the climb are crossed by a running player's jumps and glide (and the
// channel not by a jump), the arenas' enemies keep apart and escalate, and the HP points lie on
// the way out of the fights. Its reach and its breaks: tests/game/level_course_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::Key;
using engine::Rect;
using game_run::kSecond;

class Level2Course : public level_run::LevelRun {
protected:
    Level2Course() : LevelRun("2") {}
};

// The traversal, each part played by running and pressing jump (or glide) at the edge; and a jump
// under the fallen trunk, which strikes it and drops into the channel: only the glide crosses.
TEST_F(Level2Course, TheBreaksTheStumpTheChannelAndTheClimbAreCrossedByARunningPlayer) {
    const level_run::Crossing crossings[] = {
        {"the boardwalk's breaks", 14.0f, 0.0f, {{25.3f, Key::Up}, {36.3f, Key::Up}}, 47.0f, -0.1f},
        {"the stump onto the causeway", 76.5f, 0.0f, {{77.3f, Key::Up}, {84.0f, Key::Up}}, 90.0f, 1.1f},
        {"the channel under the trunk, gliding", 93.0f, 1.2f, {{97.0f, Key::Down}}, 104.0f, -0.1f},
        {"the climb onto the terrace", 112.0f, 0.0f, {{116.3f, Key::Up}, {122.3f, Key::Up}}, 126.0f, 3.5f},
        {"the last break onto the last island", 182.0f, 0.0f, {{185.3f, Key::Up}}, 191.0f, -0.1f},
    };
    ASSERT_NO_FATAL_FAILURE(expectEachCrossed(crossings));
    expectFallsShort(
        {"a jump under the trunk, into the channel's water", 93.0f, 1.2f, {{97.0f, Key::Up}}, 104.0f, -0.1f}, -1.0f,
        97.5f, 102.0f);
}

TEST_F(Level2Course, ArenasEscalateAndTheirEnemiesEachHaveAnAreaAndKeepApart) {
    const level_run::ArenaCast arenas[] = {{{"Melee(1)", "Archer(1)"}, 1, 0, 1},
                                           {{"Archer(2)", "Witch(1)"}, 0, 1, 1},
                                           {{"Melee(2)", "Witch(2)", "Melee(3)", "Archer(3)"}, 2, 1, 1}};
    ASSERT_NO_FATAL_FAILURE(expectArenasEscalate(arenas, /*areasApart=*/true));
    // Arena 1's archer shoots from a raised spot behind the brute; Arena 2's pair come from both
    // sides of the terrace's drop, where the player lands.
    EXPECT_GT(homeOf("Archer(1)"), homeOf("Melee(1)"));
    EXPECT_GT(at("Archer(1)").transform().position().y, at("Melee(1)").transform().position().y + 0.3f);
    const Rect terrace = at("Ground/Terrace").getComponent<engine::BoxCollider2D>()->bounds();
    const float drop = terrace.x + terrace.width;
    EXPECT_LT(homeOf("Archer(2)"), drop + 2.0f);
    EXPECT_GT(homeOf("Witch(1)"), drop + 5.0f);
}

// Two HP points on the way out of Arena 2 and two before the boss, each bouncing and hopping on
// the walk for a few seconds without rolling off into the water.
TEST_F(Level2Course, HPPointsStayOnTheWalkAfterArenaTwoAndBeforeTheBoss) {
    std::vector<engine::Transform*> points = at("Pickups").transform().children();
    std::vector<float> lowest(points.size(), 1e9f);
    for (int frame = 0; frame < 4 * kSecond; ++frame) {
        s.step();
        for (std::size_t i = 0; i < points.size(); ++i)
            lowest[i] = std::min(lowest[i], points[i]->gameObject().transform().position().y);
    }
    const float arenaTwoEnd = areaOf(at("Arena 2b")).x + areaOf(at("Arena 2b")).width;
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
