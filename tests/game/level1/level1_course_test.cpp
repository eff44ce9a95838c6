// Level "1"'s course, on the game's own content with the systems of a headless run: every step of
// the way from the start to the boss arena is within a jump of the one before, the chasm and the
// climb are crossed by a player's run and jumps, the arenas' enemies keep apart, and the HP points
// lie on the way out of the fights.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::Key;
using engine::Rect;
using level_checks::topOf;

constexpr float kBossArenaMiddle = 235.0f;

class Level1Course : public level_run::LevelRun {
protected:
    Level1Course() : LevelRun("1") {}
};

TEST_F(Level1Course, EveryStretchFromTheStartToTheBossArenaIsWithinAJumpOfTheLast) {
    // Walk the course from the ground under the start: a surface is reached from one reached
    // before when the drop between them is no wider than a jump and its top no higher.
    const std::vector<Rect> reached =
        level_checks::reachedFromTheStart(level_checks::groundTops(s), [](const Rect& a, const Rect& b) {
            const float across = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
            return across <= level_checks::kJumpAcross && topOf(b) - topOf(a) <= level_checks::kJumpUp;
        });
    ASSERT_FALSE(reached.empty());
    EXPECT_TRUE(level_checks::staysUnder(reached, 9.0f)) << "no cliff's top is reached: the course stays in the canyon";
    EXPECT_TRUE(level_checks::reachesTheWalkingLineAt(reached, kBossArenaMiddle))
        << "the boss arena's floor is reached from the start";
}

TEST_F(Level1Course, TheChasmAndTheClimbAreCrossedByARunningPlayersJumps) {
    const level_run::Crossing crossings[] = {
        {"the chasm by its slab", 55.0f, 0.0f, {{59.3f, Key::Up}, {65.3f, Key::Up}}, 70.0f, -0.1f},
        {"the climb onto the mesa", 86.0f, 0.0f, {{90.3f, Key::Up}, {98.3f, Key::Up}, {106.3f, Key::Up}}, 109.0f, 5.3f},
    };
    ASSERT_NO_FATAL_FAILURE(expectEachCrossed(crossings));
    // And a run without the slab's jump falls into the chasm: the slab is the way across, and the
    // fall ends in the death screen.
    expectFallsShort({"one jump from the rim", 55.0f, 0.0f, {{59.3f, Key::Up}}, 70.0f, -0.1f}, -2.0f, 60.0f, 69.0f,
                     6.0f);
}

TEST_F(Level1Course, ArenasEscalateAndTheirEnemiesKeepApart) {
    const level_run::ArenaCast arenas[] = {{{"Melee(1)", "Melee(2)"}, 2, 0, 0},
                                           {{"Melee(3)", "Witch(1)"}, 1, 1, 0},
                                           {{"Witch(2)", "Melee(4)", "Witch(3)"}, 1, 2, 0}};
    expectArenasEscalate(arenas, /*areasApart=*/false);
}

TEST_F(Level1Course, HPPointsLieBetweenTheLaterArenasAndBeforeTheBoss) {
    std::vector<float> points;
    for (engine::Transform* child : at("Pickups").transform().children())
        points.push_back(child->gameObject().transform().position().x);
    const float arenaTwoEnd = at("Witch(1)").transform().position().x;
    const float arenaThreeStart = at("Arena 3a").getComponent<engine::BoxCollider2D>()->bounds().x;
    const float arenaThreeEnd = at("Arena 3c").getComponent<engine::BoxCollider2D>()->bounds().x + 10.0f;
    const float bossArena = at("Boss Arena").getComponent<engine::BoxCollider2D>()->bounds().x;
    int afterTwo = 0, beforeBoss = 0;
    for (float p : points) {
        if (p > arenaTwoEnd && p < arenaThreeStart) ++afterTwo;
        if (p > arenaThreeEnd && p < bossArena) ++beforeBoss;
    }
    EXPECT_GE(afterTwo, 2);
    EXPECT_GE(beforeBoss, 2);
}

}  // namespace
