/*
 * Plays a level by script and measures what comes of it. A run is built from three steps kept in
 * this order: reload gives a fresh scene, placeAt sets the player on his feet, and runAndPress
 * holds Right and feeds in the presses until he lands past the goal, dies or runs out of time. The
 * crossing checks judge that outcome together with the pause flag and where the feet ended. The
 * sky and arena checks load nothing themselves and read the level as the test left it.
 */
#include "tests/game/level_run.h"

#include <algorithm>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_data.h"
#include "game/player/player_movement.h"
#include "game/ui/ui_manager.h"
#include "tests/game/level_checks.h"

namespace level_run {

using engine::Key;
using game_run::kSecond;

void LevelRun::SetUp() {
    GameRun::SetUp();
    reload();
}

// A failed load only returns from here, so a caller that goes on needs ASSERT_NO_FATAL_FAILURE
// around the call. SetUp needs none: gtest skips the test body after a fatal failure there.
void LevelRun::reload() {
    ASSERT_TRUE(s.load(level_));
    s.step();
}

void LevelRun::placeAt(float x, float y) {
    // He starts 0.02 above the line, so that he doesn't begin inside the ground, and the frames
    // that follow let him settle on it.
    player().transform().setPosition({x, y + 0.02f, 0});
    s.step(20);
}

testing::AssertionResult LevelRun::skyFillsTheWidestViewAt(float x, float y) {
    player().transform().setPosition({x, y + 0.02f, 0});
    s.runFor(2.0f);
    const engine::Rect sky = at("Camera/Sky_Block").getComponent<engine::SpriteRenderer>()->worldBounds();
    return level_checks::fillsTheWidestView(sky, at("Camera").transform().position());
}

testing::AssertionResult LevelRun::skyRowFillsTheWidestViewAt(float x, float y) {
    player().transform().setPosition({x, y + 0.02f, 0});
    s.runFor(2.0f);
    engine::GameObject& sky = at("Camera/Sky_Block");
    const auto* own = sky.getComponent<engine::SpriteRenderer>();
    if (!own || !own->sprite) return testing::AssertionFailure() << "the sky shows nothing";
    std::vector<engine::Rect> row{own->worldBounds()};
    // Children with another sprite, or none, are no part of the row and are passed over.
    for (engine::Transform* child : sky.transform().children())
        if (auto* piece = child->gameObject().getComponent<engine::SpriteRenderer>();
            piece && piece->sprite == own->sprite)
            row.push_back(piece->worldBounds());
    // Sorted by left edge, each piece need only be compared with the right end of those already
    // joined.
    std::sort(row.begin(), row.end(), [](const engine::Rect& a, const engine::Rect& b) { return a.x < b.x; });
    engine::Rect joined = row.front();
    float bottom = joined.y, top = level_checks::topOf(joined);
    for (std::size_t i = 1; i < row.size(); ++i) {
        const float right = joined.x + joined.width;
        // Edges that meet may differ by rounding: after a piece ending at x 30 the next may start
        // at 30.01, while 30.5 is a gap.
        if (row[i].x > right + 0.01f)
            return testing::AssertionFailure() << "a gap in the sky from x " << right << " to " << row[i].x;
        // The larger right end counts, since a piece may lie wholly within what is already joined.
        joined.width = std::max(right, row[i].x + row[i].width) - joined.x;
        // The highest bottom and the lowest top are kept: pieces from -10 to 10 and from -9 to 11
        // share only -9 to 10.
        bottom = std::max(bottom, row[i].y);
        top = std::min(top, level_checks::topOf(row[i]));
    }
    joined.y = bottom;
    joined.height = top - bottom;
    return level_checks::fillsTheWidestView(joined, at("Camera").transform().position());
}

// `actions` must be sorted by x, because `next` only moves forward. `held` equal to Right means
// that no press is waiting to be released.
bool LevelRun::runAndPress(const std::vector<std::pair<float, Key>>& actions, float until, float minY, float seconds) {
    s.hold(Key::Right);
    std::size_t next = 0;
    Key held = Key::Right;
    const bool made = s.runUntil(
        [&] {
            // A press lasts from one check to the next, and is let go before another begins, so
            // the same key can be pressed twice running.
            if (held != Key::Right) {
                s.release(held);
                held = Key::Right;
            }
            // At most one action starts per check; two at the same x go down one after the other.
            if (next < actions.size() && feet().x >= actions[next].first) {
                held = actions[next++].second;
                s.hold(held);
            }
            // A pause ends the run early as well, so the result below has to tell it from a
            // landing. `minY` keeps ground at the bottom of a drop past `until` from counting.
            return game::UIManager::IsPaused ||
                   (feet().x > until && feet().y > minY && player().getComponent<game::PlayerMovement>()->isGrounded());
        },
        static_cast<int>(seconds * kSecond));
    // The scenario keeps its keys between calls, and the run may end just after a press, so both
    // are let go here.
    s.release(Key::Right);
    if (held != Key::Right) s.release(held);
    return made && !game::UIManager::IsPaused;  // the death screen pauses the game
}

void LevelRun::expectEachCrossed(std::span<const Crossing> crossings) {
    for (const Crossing& c : crossings) {
        SCOPED_TRACE(c.name);
        // A crossing that failed may have left the game paused and the player dead; loading again
        // keeps that out of the next one.
        ASSERT_NO_FATAL_FAILURE(reload());
        placeAt(c.fromX, c.fromY);
        EXPECT_TRUE(runAndPress(c.presses, c.until, c.minY)) << "stopped at " << feet().x << ", " << feet().y;
    }
}

void LevelRun::expectFallsShort(const Crossing& attempt, float belowY, float minX, float maxX, float seconds) {
    SCOPED_TRACE(attempt.name);
    ASSERT_NO_FATAL_FAILURE(reload());
    placeAt(attempt.fromX, attempt.fromY);
    EXPECT_FALSE(runAndPress(attempt.presses, attempt.until, attempt.minY, seconds))
        << "it does not cross; the player is at " << feet().x;
    // A player who is merely stuck until time runs out also fails to cross, so the pause is what
    // shows that he died.
    EXPECT_TRUE(game::UIManager::IsPaused) << "the fall ends in the death screen";
    EXPECT_LT(feet().y, belowY) << "down in the drop";
    EXPECT_GT(feet().x, minX);
    EXPECT_LT(feet().x, maxX);
}

engine::Rect LevelRun::areaOf(engine::GameObject& place) {
    return place.getComponent<engine::BoxCollider2D>()->bounds();
}

// Reads where enemies and areas are now, so call it before the enemies have had time to wander.
void LevelRun::expectArenasEscalate(std::span<const ArenaCast> arenas, bool areasApart) {
    std::set<engine::GameObject*> places;
    float lastEnd = -1e9f;
    for (const ArenaCast& arena : arenas) {
        int brutes = 0, witches = 0, archers = 0;
        std::vector<float> homes;
        std::vector<engine::Rect> areas;
        for (const char* name : arena.enemies) {
            SCOPED_TRACE(name);
            const std::string kind(name);
            // `rfind` from position 0 matches only at the start of the name, and each comparison
            // adds 0 or 1.
            brutes += kind.rfind("Melee", 0) == 0;
            witches += kind.rfind("Witch", 0) == 0;
            archers += kind.rfind("Archer", 0) == 0;
            auto* data = at(name).getComponent<game::EnemyData>();
            ASSERT_NE(data, nullptr);
            ASSERT_TRUE(data->place) << "an arena of his own";
            // The set spans all the arenas, so a place used twice is caught even between two of
            // them.
            EXPECT_TRUE(places.insert(data->place.get()).second) << "not shared with another enemy";
            const engine::Rect area = areaOf(*data->place);
            const float home = homeOf(name);
            EXPECT_TRUE(area.x <= home && home <= area.x + area.width) << "waits inside his area";
            EXPECT_GT(area.x, lastEnd) << "his arena comes after the last arena";
            if (areasApart) {
                // Only the areas before his in this arena are in the list yet, so each pair is
                // compared once and none with itself.
                for (const engine::Rect& other : areas) EXPECT_FALSE(area.overlaps(other)) << "his area is his alone";
            }
            areas.push_back(area);
            homes.push_back(home);
        }
        EXPECT_EQ(brutes, arena.brutes);
        EXPECT_EQ(witches, arena.witches);
        EXPECT_EQ(archers, arena.archers);
        std::sort(homes.begin(), homes.end());
        // Once sorted, neighbours are enough: homes 12, 30 and 22 become 12, 22 and 30, and the
        // gap of 8 fails.
        for (std::size_t i = 1; i < homes.size(); ++i) EXPECT_GE(homes[i] - homes[i - 1], 10.0f) << "not stacked";
        // Moved on only after the whole arena, so its own enemies are not held against each other:
        // areas 10 to 30 and 20 to 40 make the next arena start past 40.
        for (const engine::Rect& area : areas) lastEnd = std::max(lastEnd, area.x + area.width);
    }
}

void LevelRun::expectEachPlaceSounds(std::span<const char* const> areas, std::span<const AmbiencePlace> places) {
    for (const AmbiencePlace& c : places) {
        SCOPED_TRACE(c.place);
        ASSERT_NO_FATAL_FAILURE(reload());
        player().transform().setPosition({c.x, c.y + 0.02f, 0});
        s.step(4 * kSecond);
        // Goes through every area, not just the expected ones, so one that sounds where it
        // shouldn't fails too.
        for (const char* name : areas) {
            auto& area = *at(std::string("Ambience/") + name).getComponent<engine::AudioSource>();
            const bool expected = std::find(c.playing.begin(), c.playing.end(), name) != c.playing.end();
            EXPECT_EQ(area.isPlaying(), expected) << name;
            if (expected) {
                EXPECT_GT(area.volume, 0.1f) << name << " has faded in";
            }
        }
    }
}

}  // namespace level_run
