#pragma once
// What every level's scenery and course must give a player, as checks shared by the levels'
// tests: the widest view the camera gives, the tops of the ground the player may stand on, the
// arenas' areas, and whether a sky or a parallax layer covers what the camera can see of it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/scenery/parallax.h"
#include "tests/support/scenario.h"

namespace level_checks {

// The widest view: half-height 9 (a framed fight at 7 widened by a run) at 21:9.
inline constexpr float kWidestHalfHeight = 9.0f;
inline constexpr float kWidestHalfWidth = kWidestHalfHeight * 21.0f / 9.0f;

/// The top of a box.
inline float topOf(const engine::Rect& r) { return r.y + r.height; }

/// The solid boxes on "Ground" that are active, with their tops above y = -1: what the player
/// may stand on (not the floor of a pit, which lies deeper).
std::vector<engine::Rect> groundTops(testing_support::Scenario& s);
/// The trigger areas of every arena (each EnemyPlace's box), the boss's included.
std::vector<engine::Rect> arenaAreas(engine::World& world);

/// Whether `sprite` covers the widest view around a camera at `camera`.
testing::AssertionResult fillsTheWidestView(const engine::Rect& sprite, engine::Vec3 camera);
/// A layer steps by its length when the camera is a length past its middle, so its pieces must
/// reach a length and the widest view's half-width either way, without a gap between them.
testing::AssertionResult coversItsReach(game::Parallax& layer);

}  // namespace level_checks
