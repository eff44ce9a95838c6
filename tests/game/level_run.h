#pragma once
// A level of the game's own played as a player meets it, for the levels' tests: the level loaded
// afresh for each test, the player put down on a walking line, run right with jumps and glides
// pressed at the edges (and falling short where one is missing), the arenas' casts found in
// their order along the course, the sky seen around the camera, and the player stood in each
// place to hear which of its ambience areas sound there.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "tests/game/game_run.h"

namespace level_run {

/// A place in a level and the ambience areas that sound while the player stands there.
struct AmbiencePlace {
    const char* place;
    float x, y;
    std::vector<std::string> playing;
};

/// A stretch of a level crossed by a running player: from (`fromX`, `fromY`) with each press's
/// key at its x, onto the ground past `until` above `minY`.
struct Crossing {
    const char* name;
    float fromX, fromY;
    std::vector<std::pair<float, engine::Key>> presses;
    float until, minY;
};

/// An arena's enemies by name, and how many of them are brutes ("Melee"), witches and archers.
struct ArenaCast {
    std::vector<const char*> enemies;
    int brutes, witches, archers;
};

class LevelRun : public game_run::GameRun {
protected:
    /// `level`: the level's scene ("1", "2"), loaded for each test, on a screen of `width` x
    /// `height` pixels.
    explicit LevelRun(std::string level, int width = 1280, int height = 720)
        : GameRun(width, height), level_(std::move(level)) {}
    void SetUp() override;

    /// The level afresh, one frame in.
    void reload();

    engine::GameObject& player() { return at("Player"); }
    engine::Vec3 feet() { return player().transform().position(); }

    /// Puts the player at `x` on the walking line of height `y`, standing, with nothing held.
    void placeAt(float x, float y);
    /// Whether, two seconds after the player is put at `x` on the walking line of height `y`,
    /// the sky ("Camera/Sky_Block") fills the widest view around the camera.
    testing::AssertionResult skyFillsTheWidestViewAt(float x, float y);
    /// The same for a sky laid as a row of sprites showing one picture: "Camera/Sky_Block" and
    /// those of its children that show its sprite, side by side without a gap, filling the widest
    /// view together (the part all of them cover from top to bottom).
    testing::AssertionResult skyRowFillsTheWidestViewAt(float x, float y);
    /// Runs right, pressing each action's key once the feet pass its x; true once the feet are
    /// past `until`, above `minY` and on the ground within `seconds`, and no death screen stopped
    /// the run.
    bool runAndPress(const std::vector<std::pair<float, engine::Key>>& actions, float until, float minY,
                     float seconds = 12.0f);
    /// Each of `crossings` made, on the level afresh.
    void expectEachCrossed(std::span<const Crossing> crossings);
    /// `attempt`, on the level afresh, falls short within `seconds`: the death screen stops it
    /// with the feet under `belowY`, between `minX` and `maxX`.
    void expectFallsShort(const Crossing& attempt, float belowY, float minX, float maxX, float seconds = 12.0f);

    /// The level's arenas, in their order along the course: each enemy has an arena of his own
    /// and waits inside its area, which comes after the last arena's (and, with `areasApart`,
    /// overlaps no other's of his arena); the arena holds its count of each kind, none stacked on
    /// another.
    void expectArenasEscalate(std::span<const ArenaCast> arenas, bool areasApart);
    /// The trigger area of the arena `place` (an EnemyPlace's box).
    engine::Rect areaOf(engine::GameObject& place);
    float homeOf(const char* name) { return at(name).transform().position().x; }

    /// For each of `places`, on the level afresh, the player stood there four seconds: of
    /// `areas` (under "Ambience") exactly those the place names play, each faded in.
    void expectEachPlaceSounds(std::span<const char* const> areas, std::span<const AmbiencePlace> places);

private:
    std::string level_;
};

}  // namespace level_run
