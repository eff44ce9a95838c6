#pragma once
// Cropping a drawn canvas to what shows. Character frames are mostly empty canvas (a figure that
// fits every pose of a strike is far wider than any one pose), and every empty pixel costs four
// bytes of texture memory; the crop keeps only the visible pixels and moves the pivot with them,
// so the sprite still covers the same world pixels, at any transform, flipped or not (a sprite
// renderer mirrors about the pivot).

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine::art {

/// What a trimmed sprite keeps of its canvas.
struct TrimmedFrame {
    PixelRect rect;  ///< In canvas pixels from the canvas's top left.
    Vec2 pivot;      ///< As Sprite::pivot, a fraction of `rect`; may lie outside it (a figure in mid-air).
};

/// The crop of a canvas of `width` x `height` straight 0xAARRGGBB pixels (`argb`, row by row from
/// the top) to its pixels with alpha above 0 and one transparent pixel round them where the
/// canvas has room: a sampler reading past the crop's visible edge then finds transparency, as
/// it did on the whole canvas. `pivot` (a fraction of the canvas) is moved so that every kept
/// pixel is where it was relative to it; an axis the crop does not shorten keeps its pivot bit
/// for bit, so pieces laid edge to edge along it meet exactly as before. A canvas with nothing
/// visible keeps the one pixel under its pivot.
TrimmedFrame trimFrame(const std::vector<std::uint32_t>& argb, int width, int height, Vec2 pivot);

/// The pixels of `rect` (which lies inside the canvas) of a canvas `width` pixels wide, row by row.
std::vector<std::uint32_t> cropPixels(const std::vector<std::uint32_t>& argb, int width, const PixelRect& rect);

}  // namespace engine::art
