// Level "2"'s course, on the game's own content with the systems of a headless run: every
// stretch from the start to the boss arena is within a jump or a glide of one before it, every
// break in the walk has water that kills and a bottom under it, the breaks, the stump, the
// channel and the climb are crossed by a running player's jumps and glide (and the channel not
// by a jump), the arenas' enemies keep apart and escalate, and the HP points lie on the way out
// of the fights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "game/enemies/death_trigger.h"
#include "game/enemies/enemy_data.h"
#include "game/player/player_movement.h"
#include "game/ui/ui_manager.h"
#include "tests/game/game_run.h"
#include "tests/game/level_checks.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::Rect;
using game_run::kSecond;
using level_checks::topOf;

// What a jump reaches, with a margin under the player's own (about 2.65 units up, 5 across at a
// run): a surface at most this far across a drop and this much higher, with nothing solid hanging
// over the drop within the jump's height and the player's (1.75). A glide dashes 4 units level and
// sinks a little as it goes: it reaches a surface 4 units across and half a unit lower or more.
constexpr float kJumpAcross = 4.5f;
constexpr float kJumpUp = 2.2f;
constexpr float kJumpClearance = 4.4f;
constexpr float kGlideAcross = 4.0f;
constexpr float kGlideDrop = 0.5f;
constexpr float kBossArenaMiddle = 257.0f;

class Level2Course : public game_run::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_TRUE(s.load("2"));
        s.step();
    }

    GameObject& player() { return at("Player"); }
    engine::Vec3 feet() { return player().transform().position(); }
    float homeOf(const char* name) { return at(name).transform().position().x; }
    Rect areaOf(GameObject& place) { return place.getComponent<engine::BoxCollider2D>()->bounds(); }

    /// Puts the player at `x` on the walking line of height `y`, standing, with nothing held.
    void placeAt(float x, float y) {
        player().transform().setPosition({x, y + 0.02f, 0});
        s.step(20);
    }

    /// Runs right, pressing each action's key once the feet pass its x; true once the feet are
    /// past `until`, above `minY` and on the ground, and no death screen stopped the run.
    bool runAndPress(const std::vector<std::pair<float, Key>>& actions, float until, float minY) {
        s.hold(Key::Right);
        std::size_t next = 0;
        Key held = Key::Right;
        const bool made = s.runUntil(
            [&] {
                if (held != Key::Right) {
                    s.release(held);
                    held = Key::Right;
                }
                if (next < actions.size() && feet().x >= actions[next].first) {
                    held = actions[next++].second;
                    s.hold(held);
                }
                return game::UIManager::IsPaused || (feet().x > until && feet().y > minY &&
                                                     player().getComponent<game::PlayerMovement>()->isGrounded());
            },
            12 * kSecond);
        s.release(Key::Right);
        if (held != Key::Right) s.release(held);
        return made && !game::UIManager::IsPaused;  // the death screen pauses the game
    }
};

TEST_F(Level2Course, EveryStretchFromTheStartToTheBossArenaIsWithinAJumpOrAGlideOfTheLast) {
    const std::vector<Rect> tops = level_checks::groundTops(s);
    // Something solid hanging over the drop from `a` to `b` within a jump's height stops a jump.
    const auto overhung = [&](const Rect& a, float from, float to) {
        for (const Rect& r : tops)
            if (r.x < to && r.x + r.width > from && r.y > topOf(a) && r.y < topOf(a) + kJumpClearance) return true;
        return false;
    };
    std::set<std::size_t> reached;
    for (std::size_t i = 0; i < tops.size(); ++i)
        if (tops[i].x < 0.0f && tops[i].x + tops[i].width > 0.0f && std::abs(topOf(tops[i])) < 0.01f) reached.insert(i);
    ASSERT_EQ(reached.size(), 1u) << "one stretch under the start";
    int glidesNeeded = 0;
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            if (reached.count(i)) continue;
            for (std::size_t from : reached) {
                const Rect& a = tops[from];
                const Rect& b = tops[i];
                const bool right = b.x >= a.x + a.width;
                const float gapFrom = right ? a.x + a.width : b.x + b.width, gapTo = right ? b.x : a.x;
                const float across = std::max(0.0f, gapTo - gapFrom);
                const bool jump =
                    across <= kJumpAcross && topOf(b) - topOf(a) <= kJumpUp && !overhung(a, gapFrom, gapTo);
                const bool glide = across <= kGlideAcross && topOf(a) - topOf(b) >= kGlideDrop;
                if (jump || glide) {
                    if (!jump) ++glidesNeeded;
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
        EXPECT_LT(topOf(r), 4.0f) << "neither the trunk nor a bank's top is reached: the course stays in the marsh";
        if (r.x < kBossArenaMiddle && r.x + r.width > kBossArenaMiddle && std::abs(topOf(r)) < 0.01f) arena = true;
    }
    EXPECT_TRUE(arena) << "the boss arena's floor is reached from the start";
    EXPECT_EQ(glidesNeeded, 1) << "one crossing, the channel's, only a glide makes";
}

// Every break in the walk between the start bank and the stone wall has water that kills (a
// kill zone across it, under the walking line) and a bottom under that, where the camera stops.
TEST_F(Level2Course, EveryBreakInTheWalkKillsAndHasABottom) {
    std::vector<Rect> tops = level_checks::groundTops(s);
    // What hangs over the walk (the trunk) is no floor under it.
    tops.erase(std::remove_if(tops.begin(), tops.end(), [](const Rect& r) { return r.y > 2.0f; }), tops.end());
    std::sort(tops.begin(), tops.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    std::vector<Rect> zones;
    for (game::DeathTrigger* trigger : s.world().findObjectsOfType<game::DeathTrigger>())
        zones.push_back(trigger->gameObject().getComponent<engine::BoxCollider2D>()->bounds());
    std::vector<Rect> floors;
    const int ground = s.engine().project().layerIndex("Ground");
    for (engine::BoxCollider2D* box : s.world().findObjectsOfType<engine::BoxCollider2D>())
        if (box->gameObject().layer() == ground && !box->isTrigger() && topOf(box->bounds()) <= -1.0f)
            floors.push_back(box->bounds());
    int breaks = 0;
    float reach = tops.front().x + tops.front().width;
    for (const Rect& r : tops) {
        if (r.x > reach + 0.01f) {
            ++breaks;
            const float from = reach, to = r.x;
            SCOPED_TRACE(testing::Message() << "the break from " << from << " to " << to);
            const auto spans = [&](const Rect& z) { return z.x <= from && z.x + z.width >= to; };
            const auto zone = std::find_if(zones.begin(), zones.end(), spans);
            ASSERT_NE(zone, zones.end()) << "a kill zone across it";
            EXPECT_LT(topOf(*zone), -1.0f) << "under the walking line";
            EXPECT_TRUE(std::any_of(floors.begin(), floors.end(), [&](const Rect& f) {
                return spans(f) && topOf(f) <= zone->y;
            })) << "a bottom under the kill zone";
        }
        reach = std::max(reach, r.x + r.width);
    }
    EXPECT_EQ(breaks, 7) << "the boardwalk's two, the stump's two, the channel and the last water's two";
}

// The traversal, each part played by running and pressing jump (or glide) at the edge; and a jump
// under the fallen trunk, which strikes it and drops into the channel: only the glide crosses.
TEST_F(Level2Course, TheBreaksTheStumpTheChannelAndTheClimbAreCrossedByARunningPlayer) {
    struct Case {
        const char* name;
        float fromX, fromY;
        std::vector<std::pair<float, Key>> presses;
        float until, minY;
    };
    const Case cases[] = {
        {"the boardwalk's breaks", 14.0f, 0.0f, {{25.3f, Key::Up}, {36.3f, Key::Up}}, 47.0f, -0.1f},
        {"the stump onto the causeway", 76.5f, 0.0f, {{77.3f, Key::Up}, {84.0f, Key::Up}}, 90.0f, 1.1f},
        {"the channel under the trunk, gliding", 93.0f, 1.2f, {{97.0f, Key::Down}}, 104.0f, -0.1f},
        {"the climb onto the terrace", 112.0f, 0.0f, {{116.3f, Key::Up}, {122.3f, Key::Up}}, 126.0f, 3.5f},
        {"the last break onto the last island", 182.0f, 0.0f, {{185.3f, Key::Up}}, 191.0f, -0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s.load("2"));
        s.step();
        placeAt(c.fromX, c.fromY);
        EXPECT_TRUE(runAndPress(c.presses, c.until, c.minY)) << "stopped at " << feet().x << ", " << feet().y;
    }
    ASSERT_TRUE(s.load("2"));
    s.step();
    placeAt(93.0f, 1.2f);
    EXPECT_FALSE(runAndPress({{97.0f, Key::Up}}, 104.0f, -0.1f)) << "a jump does not cross the channel";
    EXPECT_TRUE(game::UIManager::IsPaused) << "the fall ends in the death screen";
    EXPECT_LT(feet().y, -1.0f) << "down in the water";
    EXPECT_GT(feet().x, 97.5f);
    EXPECT_LT(feet().x, 102.0f);
}

TEST_F(Level2Course, ArenasEscalateAndTheirEnemiesEachHaveAnAreaAndKeepApart) {
    struct Arena {
        std::vector<const char*> enemies;
        int brutes, witches, archers;
    };
    const Arena arenas[] = {{{"Melee(1)", "Archer(1)"}, 1, 0, 1},
                            {{"Archer(2)", "Witch(1)"}, 0, 1, 1},
                            {{"Melee(2)", "Witch(2)", "Melee(3)", "Archer(3)"}, 2, 1, 1}};
    std::set<GameObject*> places;
    float lastEnd = -1e9f;
    for (const Arena& arena : arenas) {
        int brutes = 0, witches = 0, archers = 0;
        std::vector<float> homes;
        std::vector<Rect> areas;
        for (const char* name : arena.enemies) {
            SCOPED_TRACE(name);
            const std::string kind(name);
            brutes += kind.rfind("Melee", 0) == 0;
            witches += kind.rfind("Witch", 0) == 0;
            archers += kind.rfind("Archer", 0) == 0;
            auto* data = at(name).getComponent<game::EnemyData>();
            ASSERT_NE(data, nullptr);
            ASSERT_TRUE(data->place) << "an arena of his own";
            EXPECT_TRUE(places.insert(data->place.get()).second) << "not shared with another enemy";
            const Rect area = areaOf(*data->place);
            const float home = homeOf(name);
            EXPECT_TRUE(area.x <= home && home <= area.x + area.width) << "waits inside his area";
            EXPECT_GT(area.x, lastEnd) << "his arena comes after the last arena";
            for (const Rect& other : areas) EXPECT_FALSE(area.overlaps(other)) << "his area is his alone";
            areas.push_back(area);
            homes.push_back(home);
        }
        EXPECT_EQ(brutes, arena.brutes);
        EXPECT_EQ(witches, arena.witches);
        EXPECT_EQ(archers, arena.archers);
        std::sort(homes.begin(), homes.end());
        for (std::size_t i = 1; i < homes.size(); ++i) EXPECT_GE(homes[i] - homes[i - 1], 10.0f) << "not stacked";
        for (const Rect& area : areas) lastEnd = std::max(lastEnd, area.x + area.width);
    }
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
