#pragma once
// Drawing a posed rig: each bone's transform from the pose, each part's outline in pixels, and
// the parts painted in draw order onto a fresh picture (rasterizer.h).

#include <cstdint>
#include <vector>

#include "engine/art/art_definition.h"
#include "engine/art/rasterizer.h"
#include "engine/core/math.h"

namespace engine::art {

/// Per bone, the map from rest coordinates to posed coordinates (world units, pivot at the
/// origin): a point drawn on bone b at rest appears at result[b].apply(point) in the pose.
std::vector<Affine2> poseBones(const Rig& rig, const Pose& pose);

/// The map from world units about the pivot (y up) to the canvas's pixels (y down).
Affine2 canvasTransform(const Canvas& canvas);

/// The outline of `part` in canvas pixels, given each bone's map to pixels (`toPixels`, from
/// rest coordinates) and the pose's vars.
std::vector<Contour> partOutline(const Part& part, const std::vector<Affine2>& toPixels,
                                 const std::vector<float>& vars);

/// `rig` in `pose` on `canvas`: canvas.pixelWidth() x canvas.pixelHeight() straight 0xAARRGGBB
/// pixels, row by row from the top.
std::vector<std::uint32_t> drawSprite(const Rig& rig, const Pose& pose, const Canvas& canvas);

}  // namespace engine::art
