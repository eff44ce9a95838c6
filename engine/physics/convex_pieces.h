#pragma once
// Splitting a polygon outline into convex pieces small enough for Box2D.

#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Splits a simple polygon (either winding, convex or not) into convex pieces of at most
/// `maxVertices` (3 or more) points each, counter-clockwise. Repeated points and straight-through
/// points are dropped first; an outline without area gives no pieces. A self-crossing outline
/// gives the pieces found before the crossing stopped the split.
std::vector<std::vector<Vec2>> convexPieces(std::vector<Vec2> outline, int maxVertices);

/// Twice the signed area: positive for a counter-clockwise outline.
float signedArea2(const std::vector<Vec2>& polygon);

}  // namespace engine
