// Coverage and blending: edges are anti-aliased with the right amount, pieces of one shape count
// once, and colours blend premultiplied so that edges keep their colour.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/art/rasterizer.h"
#include "tests/engine/art/art_fixture.h"

using namespace engine;
using namespace engine::art;

namespace {

// One sprite of `shapes` on a `size` x `size` canvas at one pixel per unit, pivot in the middle:
// world (x, y) is pixel (size/2 + x, size/2 - y).
art_test::Drawn drawShapes(const std::string& shapes, int size = 32) {
    const std::string text = R"({ "sprites": { "s": { "canvas": { "size": [)" + std::to_string(size) + ", " +
                             std::to_string(size) + R"(], "pixelsPerUnit": 1, "pivot": [0.5, 0.5] }, "shapes": [)" +
                             shapes + "] } } }";
    return art_test::draw(art_test::atlasOf(text), "test/s");
}

Contour square(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

}  // namespace

TEST(Rasterizer, CircleEdgesHavePartialCoverageAndTheRightArea) {
    const auto d = drawShapes(R"({ "type": "circle", "at": [0, 0], "radius": 10 })");
    EXPECT_EQ(d.alpha(16, 16), 255) << "inside";
    EXPECT_EQ(d.alpha(16 + 13, 16), 0) << "outside";
    // The centre is the corner between pixels 15 and 16; the edge runs through the pixel whose
    // centre is 9.9 from it, at about 45 degrees: neither in nor out.
    const int edge = d.alpha(23, 22);
    EXPECT_GT(edge, 20);
    EXPECT_LT(edge, 235);
    EXPECT_NEAR(d.coverage(), kPi * 100.0, kPi * 100.0 * 0.005) << "the edge pixels add up to the true area";
    EXPECT_EQ(d.alpha(6, 16), d.alpha(25, 16)) << "left and right edges alike";
    EXPECT_EQ(d.alpha(16, 6), d.alpha(16, 25)) << "top and bottom edges alike";
}

TEST(Rasterizer, AHalfCoveredPixelIsHalfOpaqueAlongEitherAxis) {
    struct EdgeCase {
        const char* what;
        Contour shape;
        int x, y;
    };
    const std::vector<EdgeCase> cases = {
        {"vertical edge through the middle of a column", square(2, 2, 10.5f, 14), 10, 5},
        {"horizontal edge through the middle of a row", square(2, 2, 14, 10.5f), 5, 10},
        {"a quarter pixel at a corner", square(2, 2, 10.5f, 10.5f), 10, 10},
    };
    const float expected[] = {0.5f, 0.5f, 0.25f};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Coverage c = rasterize({cases[i].shape}, 16, 16);
        EXPECT_NEAR(c.at(cases[i].x, cases[i].y), expected[i], 1e-5);
        EXPECT_FLOAT_EQ(c.at(cases[i].x - 2, cases[i].y - 2), 1.0f);
        EXPECT_FLOAT_EQ(c.at(cases[i].x + 2, cases[i].y + 2), 0.0f);
    }
}

TEST(Rasterizer, OverlappingPiecesCountOnceAndAReversedOneCutsAHole) {
    const Contour a = square(2, 2, 10, 10), b = square(6, 6, 14, 14);
    Contour hole = square(4, 4, 8, 8);
    std::reverse(hole.begin(), hole.end());
    const Coverage both = rasterize({a, b}, 16, 16);
    EXPECT_FLOAT_EQ(both.at(7, 7), 1.0f) << "the overlap is covered once, not twice";
    Picture p(16, 16);
    p.paint(both, Color{1, 0, 0, 1}, 0.5f);
    EXPECT_NEAR(p.pixel(7, 7).a, 0.5f, 1e-6)
        << "a half-transparent shape stays half transparent where its pieces overlap";
    const Coverage holed = rasterize({a, hole}, 16, 16);
    EXPECT_FLOAT_EQ(holed.at(5, 5), 0.0f);
    EXPECT_FLOAT_EQ(holed.at(3, 3), 1.0f);
}

TEST(Rasterizer, BlendingIsPremultipliedAndEdgesKeepTheirColour) {
    const Coverage all = rasterize({square(0, 0, 4, 4)}, 4, 4);
    Picture p(4, 4);
    p.paint(all, Color{1, 0, 0, 1}, 0.5f);
    p.paint(all, Color{0, 0, 1, 1}, 0.5f);
    // Blue at half over red at half: premultiplied (0.25, 0, 0.5) at alpha 0.75.
    const std::uint32_t px = p.argb()[0];
    EXPECT_EQ(px >> 24, 191u);
    EXPECT_EQ((px >> 16) & 0xFF, 85u);
    EXPECT_EQ(px & 0xFF, 170u);

    // An anti-aliased edge is the shape's colour at part alpha, never darkened towards black.
    const auto d = drawShapes(R"({ "type": "circle", "at": [0, 0], "radius": 10, "fill": "#ff8000" })");
    const std::uint32_t edge = d.at(23, 23);
    ASSERT_GT(edge >> 24, 0u);
    ASSERT_LT(edge >> 24, 255u);
    EXPECT_EQ(edge & 0x00FFFFFFu, 0xFF8000u);
    EXPECT_EQ(d.at(0, 0), 0u) << "uncovered pixels are transparent black";
}

TEST(Rasterizer, EraseCutsOutWhatIsUnder) {
    const auto d = drawShapes(R"({ "type": "rect", "at": [0, 0], "size": [20, 20], "fill": "#00ff00" },
                                 { "type": "circle", "at": [0, 0], "radius": 5, "blend": "erase" },
                                 { "type": "rect", "at": [8, 8], "size": [2, 2], "blend": "erase", "alpha": 0.5 })");
    EXPECT_EQ(d.alpha(16, 16), 0) << "inside the cut";
    EXPECT_EQ(d.at(16, 24), 0xFF00FF00u) << "outside it, untouched";
    EXPECT_EQ(d.at(24, 7), 0x8000FF00u) << "half an erase leaves half the alpha and the colour";
}

TEST(Rasterizer, ARoundedCornerIsAsSmoothAsACircleOfItsRadius) {
    // At 16 pixels a unit, so that a corner's radius in units is not its radius in pixels. In its
    // top-right quadrant (world x, y >= 0.25; pixels x >= 36, y < 28) the rect is a quarter of
    // the circle.
    const auto drawn = [](const std::string& shape) {
        return art_test::draw(art_test::atlasOf(R"({ "sprites": { "s": { "canvas": { "size": [4, 4],
            "pixelsPerUnit": 16, "pivot": [0.5, 0.5] }, "shapes": [)" +
                                                shape + "] } } }"),
                              "test/s");
    };
    const auto rect = drawn(R"({ "type": "rect", "at": [0, 0], "size": [2.5, 2.5], "corner": 1 })");
    const auto disc = drawn(R"({ "type": "circle", "at": [0.25, 0.25], "radius": 1 })");
    int worst = 0;
    for (int py = 11; py < 28; ++py)
        for (int px = 36; px < 53; ++px) worst = std::max(worst, std::abs(rect.alpha(px, py) - disc.alpha(px, py)));
    EXPECT_LE(worst, 24) << "alpha levels apart at the worst pixel of the corner";
}
