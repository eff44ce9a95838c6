// Level "1"'s course, on the game's own content with the systems of a headless run: every step of
// the way from the start to the boss arena is within a jump of the one before, the chasm and the
// climb are crossed by a player's run and jumps, the arenas' enemies keep apart, and the HP points
// lie on the way out of the fights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_place.h"
#include "game/player/player_movement.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_run.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::Rect;
using game_run::kSecond;

// What a jump reaches, with a margin under the player's own (about 2.65 units up, 5 across at a
// run): a surface at most this far across a drop and this much higher.
constexpr float kReachAcross = 4.5f;
constexpr float kReachUp = 2.2f;
constexpr float kBossArenaMiddle = 235.0f;

class Level1Course : public game_run::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_TRUE(s.load("1"));
        s.step();
    }

    GameObject& player() { return at("Player"); }
    engine::Vec3 feet() { return player().transform().position(); }

    /// The tops of the level's solid ground that the player may stand on (not a pit's floor).
    std::vector<Rect> surfaces() {
        std::vector<Rect> tops;
        const int layer = s.engine().project().layerIndex("Ground");
        for (engine::BoxCollider2D* box : s.world().findObjectsOfType<engine::BoxCollider2D>()) {
            if (box->gameObject().layer() != layer || box->isTrigger() || !box->gameObject().activeInHierarchy())
                continue;
            const Rect r = box->bounds();
            if (r.y + r.height > -1.0f) tops.push_back(r);
        }
        return tops;
    }

    /// Puts the player at `x` on the walking line of height `y`, standing, with nothing held.
    void placeAt(float x, float y) {
        player().transform().setPosition({x, y + 0.02f, 0});
        s.step(20);
    }

    /// Runs right, jumping at each of `jumps` (x of the feet); true once the feet are past `until`.
    bool runAndJump(std::vector<float> jumps, float until, float minY) {
        s.hold(Key::Right);
        std::size_t next = 0;
        const bool made = s.runUntil(
            [&] {
                if (next < jumps.size() && feet().x >= jumps[next]) {
                    ++next;
                    s.hold(Key::Up);
                } else {
                    s.release(Key::Up);
                }
                return feet().x > until && feet().y > minY &&
                       player().getComponent<game::PlayerMovement>()->isGrounded();
            },
            12 * kSecond);
        s.release(Key::Right);
        s.release(Key::Up);
        return made && !game::UIManager::IsPaused;  // the death screen pauses the game
    }
};

TEST_F(Level1Course, EveryStretchFromTheStartToTheBossArenaIsWithinAJumpOfTheLast) {
    const std::vector<Rect> tops = surfaces();
    const auto topOf = [](const Rect& r) { return r.y + r.height; };
    // Walk the course from the ground under the start: a surface is reached from one reached
    // before when the drop between them is no wider than a jump and its top no higher.
    std::set<std::size_t> reached;
    for (std::size_t i = 0; i < tops.size(); ++i)
        if (tops[i].x < 0.0f && tops[i].x + tops[i].width > 0.0f && std::abs(topOf(tops[i])) < 0.01f) reached.insert(i);
    ASSERT_EQ(reached.size(), 1u) << "one stretch under the start";
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            if (reached.count(i)) continue;
            for (std::size_t from : reached) {
                const Rect& a = tops[from];
                const Rect& b = tops[i];
                const float across = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
                if (across <= kReachAcross && topOf(b) - topOf(a) <= kReachUp) {
                    reached.insert(i);
                    grew = true;
                    break;
                }
            }
        }
    }
    bool arena = false;
    for (std::size_t i : reached) {
        const Rect& r = tops[i];
        EXPECT_LT(topOf(r), 9.0f) << "no cliff's top is reached: the course stays in the canyon";
        if (r.x < kBossArenaMiddle && r.x + r.width > kBossArenaMiddle && std::abs(topOf(r)) < 0.01f) arena = true;
    }
    EXPECT_TRUE(arena) << "the boss arena's floor is reached from the start";
}

// The traversal: a chasm with a slab in its middle, crossed by two jumps, and a climb of two steps
// onto the mesa, three jumps, each played by running and pressing jump at the edge.
TEST_F(Level1Course, TheChasmAndTheClimbAreCrossedByARunningPlayersJumps) {
    struct Case {
        const char* name;
        float fromX, fromY;
        std::vector<float> jumps;
        float until, minY;
    };
    const Case cases[] = {
        {"the chasm by its slab", 55.0f, 0.0f, {59.3f, 65.3f}, 70.0f, -0.1f},
        {"the climb onto the mesa", 86.0f, 0.0f, {90.3f, 98.3f, 106.3f}, 109.0f, 5.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s.load("1"));
        s.step();
        placeAt(c.fromX, c.fromY);
        EXPECT_TRUE(runAndJump(c.jumps, c.until, c.minY)) << "stopped at " << feet().x << ", " << feet().y;
    }
    // And a run without the slab's jump falls into the chasm: the slab is the way across, and the
    // fall ends in the death screen.
    ASSERT_TRUE(s.load("1"));
    s.step();
    placeAt(55.0f, 0.0f);
    s.hold(Key::Right);
    bool jumped = false;
    EXPECT_TRUE(s.runUntil(
        [&] {
            if (!jumped && feet().x >= 59.3f) {
                jumped = true;
                s.hold(Key::Up);
            } else {
                s.release(Key::Up);
            }
            return game::UIManager::IsPaused;
        },
        6 * kSecond))
        << "one jump from the rim does not cross the chasm; the player is at " << feet().x;
    EXPECT_LT(feet().y, -2.0f) << "down in the chasm";
    EXPECT_GT(feet().x, 60.0f);
    EXPECT_LT(feet().x, 69.0f);
}

TEST_F(Level1Course, ArenasEscalateAndTheirEnemiesKeepApart) {
    struct Arena {
        std::vector<const char*> enemies;
        int witches;
    };
    const Arena arenas[] = {
        {{"Melee(1)", "Melee(2)"}, 0}, {{"Melee(3)", "Witch(1)"}, 1}, {{"Witch(2)", "Melee(4)", "Witch(3)"}, 2}};
    float lastEnd = -1e9f;
    for (const Arena& arena : arenas) {
        int witches = 0;
        std::vector<float> homes;
        for (const char* name : arena.enemies) {
            GameObject& enemy = at(name);
            if (std::string(name).rfind("Witch", 0) == 0) ++witches;
            auto* data = enemy.getComponent<game::EnemyData>();
            ASSERT_NE(data, nullptr) << name;
            ASSERT_TRUE(data->place) << name << " has an arena";
            const Rect area = data->place->getComponent<engine::BoxCollider2D>()->bounds();
            const float home = enemy.transform().position().x;
            EXPECT_TRUE(area.x <= home && home <= area.x + area.width) << name << " waits inside his arena";
            EXPECT_GT(area.x, lastEnd) << name << "'s arena comes after the last arena";
            homes.push_back(home);
        }
        EXPECT_EQ(witches, arena.witches);
        std::sort(homes.begin(), homes.end());
        for (std::size_t i = 1; i < homes.size(); ++i) EXPECT_GE(homes[i] - homes[i - 1], 10.0f) << "not stacked";
        lastEnd = homes.back();
    }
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
