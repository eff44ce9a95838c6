#pragma once
// What every level's scenery and course must give a player, as checks shared by the levels'
// tests: the widest view the camera gives, what a jump reaches, the tops of the ground the player
// may stand on and those he reaches from the start, the arenas' areas, and whether a sky or a
// parallax layer covers what the camera can see of it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/scenery/parallax.h"
#include "tests/support/scenario.h"

namespace level_checks {

// The widest view: half-height 9 (a framed fight at 7 widened by a run) at 21:9.
inline constexpr float kWidestHalfHeight = 9.0f;
inline constexpr float kWidestHalfWidth = kWidestHalfHeight * 21.0f / 9.0f;

// What a jump reaches, with a margin under the player's own (about 2.65 units up, 5 across at a
// run): a surface at most this far across a drop and this much higher.
inline constexpr float kJumpAcross = 4.5f;
inline constexpr float kJumpUp = 2.2f;

/// The top of a box.
inline float topOf(const engine::Rect& r) { return r.y + r.height; }
/// Whether `r`'s top is the walking line (y 0) over `x`.
inline bool walkingLineAt(const engine::Rect& r, float x) {
    return r.x < x && r.x + r.width > x && std::abs(topOf(r)) < 0.01f;
}

/// The solid boxes on "Ground" that are active, with their tops above y = -1: what the player
/// may stand on (not the floor of a pit, which lies deeper).
std::vector<engine::Rect> groundTops(testing_support::Scenario& s);
/// Of `tops`, those a player reaches from the one under the start (the walking line over x 0),
/// stepping from each reached to another wherever `reaches(from, to)` says a jump or a glide
/// takes him. A failure, and none, unless exactly one lies under the start.
std::vector<engine::Rect> reachedFromTheStart(
    const std::vector<engine::Rect>& tops,
    const std::function<bool(const engine::Rect& from, const engine::Rect& to)>& reaches);
/// Whether no top of `reached` lies as high as `ceiling` (each one that does is named).
testing::AssertionResult staysUnder(const std::vector<engine::Rect>& reached, float ceiling);
/// Whether one of `reached` is the walking line at `x`.
bool reachesTheWalkingLineAt(const std::vector<engine::Rect>& reached, float x);
// What a glide reaches: it dashes 4 units level and sinks a little as it goes, so a surface 4
// units across and half a unit lower or more. A jump needs the jump's height and the player's
// (1.75) clear over the drop.
inline constexpr float kGlideAcross = 4.0f;
inline constexpr float kGlideDrop = 0.5f;
inline constexpr float kJumpClearance = 4.4f;

/// Of `tops`, those a player reaches from the start by jumps (as far across and as high as a jump
/// reaches, nothing solid hanging over the drop within the jump's clearance) and glides; counts in
/// `glidesNeeded` the steps that only a glide makes.
std::vector<engine::Rect> reachedByJumpsAndGlides(const std::vector<engine::Rect>& tops, int& glidesNeeded);
/// Every break in the walk along `tops` (those under `overhead`, sorted by x) has a kill zone
/// across it under the walking line and a floor under that; returns how many breaks there are.
int expectEveryBreakKillsAndHasABottom(testing_support::Scenario& s, std::vector<engine::Rect> tops, float overhead);
/// The trigger areas of every arena (each EnemyPlace's box), the boss's included.
std::vector<engine::Rect> arenaAreas(engine::World& world);

/// Whether `sprite` covers the widest view around a camera at `camera`.
testing::AssertionResult fillsTheWidestView(const engine::Rect& sprite, engine::Vec3 camera);
/// A layer steps by its length when the camera is a length past its middle, so its pieces must
/// reach a length and the widest view's half-width either way, without a gap between them.
testing::AssertionResult coversItsReach(game::Parallax& layer);
/// Checks that every parallax layer in `world` covers its reach; returns how many there are.
int expectEveryLayerCoversItsReach(engine::World& world);

}  // namespace level_checks
