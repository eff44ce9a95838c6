#pragma once
// Filling outlines with anti-aliased edges, and painting them onto a picture.
//
// Coverage is the share of each pixel inside the outline: exact along x and sampled on 8 lines
// per pixel along y, by the non-zero rule, so outlines drawn the same way round add up to their
// union (a stroke is many capsules) and one drawn the other way round cuts a hole. The picture
// keeps premultiplied colour in floats, so blending is correct at every edge and transparent
// pixels carry no colour; it becomes straight 8-bit ARGB only at the end. Everything is single
// threaded arithmetic on the inputs: the same outlines give the same pixels on every run.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine::art {

/// A closed outline in pixel coordinates (x right, y down, pixel (i, j) covers [i, i+1) x [j, j+1)).
using Contour = std::vector<Vec2>;

/// How much of each pixel of a rectangle of the picture a set of outlines covers, 0..1.
struct Coverage {
    int x = 0, y = 0, width = 0, height = 0;  ///< The rectangle, in picture pixels.
    std::vector<float> values;                ///< width x height, row by row from the top.
    float at(int px, int py) const;           ///< 0 outside the rectangle.
};

/// Sub-scanlines per pixel row.
inline constexpr int kSubSamples = 8;

/// The coverage of `contours` (non-zero rule) clipped to a picture of `width` x `height`.
Coverage rasterize(const std::vector<Contour>& contours, int width, int height);

/// Premultiplied RGBA, each channel 0..1.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};
Premul premultiply(Color c);

class Picture {
public:
    /// Every pixel transparent.
    Picture(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    /// Draws `colour(x + 0.5, y + 0.5)` over the picture where `coverage` says, times `alpha`.
    void paint(const Coverage& coverage, const std::function<Premul(float x, float y)>& colour, float alpha);
    /// The same with one colour.
    void paint(const Coverage& coverage, Color colour, float alpha);
    /// Takes away `alpha` x coverage of what is there (a cut-out).
    void erase(const Coverage& coverage, float alpha);

    Premul pixel(int x, int y) const;
    /// Straight 0xAARRGGBB, row by row from the top; fully transparent pixels are 0.
    std::vector<std::uint32_t> argb() const;

private:
    int width_, height_;
    std::vector<Premul> pixels_;
};

}  // namespace engine::art
