// The generated sky: a plain texture with a dithered band whose rows are counted from the bottom
// (the texture keeps its rows from the top), its sprite on every listed renderer, the first one
// scaled; and the third level's sky template, which must fill the widest view about the camera.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenery/generate_sky_texture.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

using engine::Color;
using engine::SpriteRenderer;
using game::GenerateSkyTexture;
using scenery_fixture::SceneryScene;

const Color kUp{0.2f, 0.4f, 0.6f, 1.0f};
const Color kDown{1.0f, 0.9f, 0.1f, 1.0f};

class SkyTexture : public SceneryScene {
protected:
    /// A sky on an object with two sprite children, all three listed; started by the next step.
    GenerateSkyTexture& sky(int w, int h, int startY, float scaleX = 1.0f, float scaleY = 1.0f) {
        engine::GameObject& go = s->world().createObject("Sky");
        std::vector<engine::Ref<SpriteRenderer>> srs{&go.addComponent<SpriteRenderer>()};
        for (const char* name : {"Left", "Right"}) {
            engine::GameObject& child = s->world().createObject(name, &go.transform());
            srs.emplace_back(&child.addComponent<SpriteRenderer>());
        }
        auto& g = go.addComponent<GenerateSkyTexture>();
        g.up = kUp;
        g.down = kDown;
        g._srs = srs;
        g.w = w;
        g.h = h;
        g.startY = startY;
        g.scaleX = scaleX;
        g.scaleY = scaleY;
        return g;
    }
    /// Whether the pixel at column x, row y counted from the bottom, has the band's colour; any
    /// pixel of neither colour fails the test.
    static bool isDown(const GenerateSkyTexture& g, int x, int y) {
        const engine::Texture& t = *g.texture();
        const std::uint32_t p = t.pixel(x, t.height() - 1 - y);
        EXPECT_TRUE(p == GenerateSkyTexture::argb(kUp) || p == GenerateSkyTexture::argb(kDown))
            << "pixel " << x << ", " << y << " is " << std::hex << p;
        return p == GenerateSkyTexture::argb(kDown);
    }
    /// The band's columns in row y (from the bottom).
    static std::set<int> row(const GenerateSkyTexture& g, int y) {
        std::set<int> xs;
        for (int x = 0; x < g.w; ++x)
            if (isDown(g, x, y)) xs.insert(x);
        return xs;
    }
};

TEST_F(SkyTexture, ColoursPackAsArgb) {
    EXPECT_EQ(GenerateSkyTexture::argb({1, 0, 0, 1}), 0xffff0000u);
    EXPECT_EQ(GenerateSkyTexture::argb({0, 1, 0, 0.5f}), 0x8000ff00u);
    EXPECT_EQ(GenerateSkyTexture::argb({0, 0, 1, 0}), 0x000000ffu);
    EXPECT_EQ(GenerateSkyTexture::argb({2, -1, 0.2f, 1}), 0xffff0033u) << "channels clamped to [0, 1]";
}

TEST_F(SkyTexture, FourByEightBandFromRowSixThinsToOneColumnAndKeepsRowsSevenAndZeroAndColumnZeroPlain) {
    GenerateSkyTexture& g = sky(4, 8, 2);
    s->step();
    ASSERT_TRUE(g.texture());
    ASSERT_EQ(g.texture()->width(), 4);
    ASSERT_EQ(g.texture()->height(), 8);
    const std::vector<std::pair<int, std::set<int>>> rows = {{7, {}},  {6, {1, 2, 3}}, {5, {1, 3}}, {4, {2}},
                                                             {3, {2}}, {2, {2}},       {1, {2}},    {0, {}}};
    for (const auto& [y, xs] : rows) EXPECT_EQ(row(g, y), xs) << "row " << y << " from the bottom";
    // In the texture's own order the top row is the first: row 6 from the bottom is row 1 from the top.
    EXPECT_EQ(g.texture()->pixels()[1 * 4 + 1], GenerateSkyTexture::argb(kDown));
    EXPECT_EQ(g.texture()->pixels()[6 * 4 + 1], GenerateSkyTexture::argb(kUp));
}

TEST_F(SkyTexture, WiderBandIsSolidAtItsTopThinsRowByRowToEveryOtherColumnAndStopsAboveRowZero) {
    // 16 wide: the spacing grows by an eighth a row, 1 + b / 16, and reaches 2 after eight rows.
    GenerateSkyTexture& g = sky(16, 24, 4);
    s->step();
    const int top = 24 - 4;
    for (int y = top + 1; y < 24; ++y) EXPECT_TRUE(row(g, y).empty()) << "above the band, row " << y;
    std::set<int> full;
    for (int x = 1; x < 16; ++x) full.insert(x);
    EXPECT_EQ(row(g, top), full);
    std::size_t above = full.size();
    for (int y = top - 1; y > top - 8; --y) {
        const std::size_t n = row(g, y).size();
        EXPECT_LE(n, above) << "row " << y << " no denser than the one above";
        EXPECT_GT(n, 7u) << "row " << y << " still denser than every other column";
        above = n;
    }
    EXPECT_LT(above, full.size() - 4) << "the thinning shows over its rows";
    const std::set<int> everyOther{2, 4, 6, 8, 10, 12, 14};
    for (int y = top - 8; y >= 1; --y) EXPECT_EQ(row(g, y), everyOther) << "row " << y;
    EXPECT_TRUE(row(g, 0).empty());
    for (int y = 0; y < 24; ++y) EXPECT_FALSE(isDown(g, 0, y)) << "column 0, row " << y;
}

TEST_F(SkyTexture, ABandStartingAtOrUnderTheBottomLeavesThePlainColourAndEnds) {
    for (const int startY : {8, 9, 20}) {
        SCOPED_TRACE(startY);
        GenerateSkyTexture& g = sky(4, 8, startY);
        s->step();
        ASSERT_TRUE(g.texture());
        for (int y = 0; y < 8; ++y) EXPECT_TRUE(row(g, y).empty()) << "row " << y;
    }
}

TEST_F(SkyTexture, EveryListedSpriteShowsTheWholeTextureCentredAt64PixelsAUnitAndOnlyTheFirstIsScaled) {
    GenerateSkyTexture& g = sky(12, 6, 1, 3.0f, 5.0f);
    s->step();
    ASSERT_EQ(g._srs.size(), 3u);
    const engine::SpritePtr sprite = g._srs[0]->sprite;
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, g.texture());
    EXPECT_EQ(sprite->rect, (engine::PixelRect{0, 0, 12, 6}));
    EXPECT_EQ(sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 64.0f);
    for (const auto& sr : g._srs) EXPECT_EQ(sr->sprite, sprite);
    const engine::Vec3 first = g._srs[0]->transform().localScale();
    EXPECT_FLOAT_EQ(first.x, 3.0f);
    EXPECT_FLOAT_EQ(first.y, 5.0f);
    for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(g._srs[i]->transform().localScale(), (engine::Vec3{1, 1, 1}));
    // The first sprite spans 12 / 64 x 3 units across.
    const engine::Rect bounds = g._srs[0]->worldBounds();
    EXPECT_NEAR(bounds.width, 12.0f / 64.0f * 3.0f, 1e-4f);
    EXPECT_NEAR(bounds.height, 6.0f / 64.0f * 5.0f, 1e-4f);
}

TEST_F(SkyTexture, TheLevelSkyFillsTheWidestViewAboutTheCamera) {
    engine::Transform& camera = at("Camera").transform();
    engine::GameObject* skyBlock =
        s->engine().instantiate("Prefabs/Level3/Sky", camera.position() + engine::Vec3{0, 0, 20}, 0.0f, &camera);
    ASSERT_NE(skyBlock, nullptr);
    s->step();
    ASSERT_EQ(skyBlock->transform().childCount(), 2);
    std::vector<SpriteRenderer*> parts{skyBlock->getComponent<SpriteRenderer>()};
    for (int i = 0; i < 2; ++i)
        parts.push_back(skyBlock->transform().child(i).gameObject().getComponent<SpriteRenderer>());
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (SpriteRenderer* part : parts) {
        ASSERT_NE(part, nullptr);
        ASSERT_TRUE(part->sprite);
        EXPECT_EQ(part->color, parts[0]->color) << "the parts start in the sky's tint";
        const engine::Rect b = part->worldBounds();
        left = std::min(left, b.x);
        right = std::max(right, b.x + b.width);
        bottom = std::min(bottom, b.y);
        top = std::max(top, b.y + b.height);
    }
    // A fight's widest framing (half-height 8.5) with the run's widening (2), at 21:9.
    const float halfHeight = 8.5f + 2.0f;
    const float halfWidth = halfHeight * 21.0f / 9.0f;
    const engine::Vec3 c = camera.position();
    EXPECT_LT(left, c.x - halfWidth);
    EXPECT_GT(right, c.x + halfWidth);
    EXPECT_LT(bottom, c.y - halfHeight);
    EXPECT_GT(top, c.y + halfHeight);
    // Laid side by side with no gap between them (a seam would show the camera's dark background).
    const engine::Rect middle = parts[0]->worldBounds();
    const engine::Rect l = parts[1]->worldBounds(), r = parts[2]->worldBounds();
    EXPECT_GE(l.x + l.width, middle.x);
    EXPECT_LT(l.x, middle.x);
    EXPECT_LE(r.x, middle.x + middle.width);
    EXPECT_GT(r.x + r.width, middle.x + middle.width);
}

}  // namespace
