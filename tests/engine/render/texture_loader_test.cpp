// Images from files into textures, and sprites cut from them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_library.h"
#include "engine/render/texture_loader.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;
using testing_support::LogCapture;

namespace {
// Both tests that need a real image load this one, so replacing the file must keep its 24 by 8
// size, the pixel values checked below and its three 8-pixel columns.
const std::string kAtlas = std::string(render_test::kFixture) + "/images/atlas.png";
}

// Alpha is the top byte of a pixel value. The corners of the first 8 by 8 cell hold four different
// colours, so a mirrored or flipped image, or swapped colour channels, would fail here.
TEST(TextureLoader, ReadsThePngPixelsWithAlpha) {
    auto atlas = loadTexture(kAtlas);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->width(), 24);
    EXPECT_EQ(atlas->height(), 8);
    EXPECT_EQ(atlas->name(), kAtlas);
    EXPECT_EQ(atlas->pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(atlas->pixel(7, 0), 0xFF0000FFu);
    EXPECT_EQ(atlas->pixel(0, 7), 0xFFFF0000u);
    EXPECT_EQ(atlas->pixel(7, 7), 0xFFFFFF00u);
    // The shift leaves just the alpha byte, so whatever colour lies under the clear pixel does not
    // matter.
    EXPECT_EQ(atlas->pixel(8, 0) >> 24, 0u) << "the dot's border is clear";
    EXPECT_EQ(atlas->pixel(10, 2), 0xFF404040u);
    EXPECT_EQ(atlas->pixel(23, 7), 0xFFFFFFFFu);
}

TEST(TextureLoader, UnreadableFilesGiveNothingAndSayWhy) {
    const std::string notAnImage = std::string(render_test::kFixture) + "/project.json";
    for (const std::string& file : {std::string(render_test::kFixture) + "/images/missing.png", notAnImage}) {
        // A new capture per file keeps the first file's message out of the second file's count.
        LogCapture log;
        EXPECT_EQ(loadTexture(file), nullptr) << file;
        EXPECT_EQ(log.count(file), 1) << log.all();
    }
}

TEST(TextureLoader, CutsSpritesByGridAndByRectangle) {
    auto atlas = loadTexture(kAtlas);
    ASSERT_NE(atlas, nullptr);
    SpriteLibrary lib;
    // 24 / 8 gives three columns and 8 / 8 one row. The last cell starts at x = 2 * 8 = 16, and at
    // 16 pixels per unit its 8 pixels are 0.5 units wide.
    EXPECT_EQ(addSpriteGrid(lib, atlas, "cell", 8, 8, {0.5f, 0}, 16), 3);
    const SpritePtr last = lib.find("cell_2");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->rect, (PixelRect{16, 0, 8, 8}));
    EXPECT_EQ(last->pivot, (Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(last->worldSize().x, 0.5f);
    EXPECT_EQ(last->texture, atlas);
    EXPECT_EQ(addSpriteGrid(lib, atlas, "wide", 10, 8), 2) << "the partial third column is left out";

    struct Case {
        const char* why;
        SpriteCut cut;
        bool added;
    };
    const Case cases[] = {
        {"inside", {"ok", {8, 2, 4, 4}}, true},
        {"past the right edge", {"wide", {20, 0, 8, 8}}, false},
        {"starts above the texture", {"high", {0, -1, 4, 4}}, false},
        {"empty", {"flat", {0, 0, 0, 4}}, false},
        {"no name", {"", {0, 0, 4, 4}}, false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // A new library per case lets size() show whether this one cut was stored.
        SpriteLibrary one;
        EXPECT_EQ(addSprites(one, atlas, {c.cut}), c.added ? 1 : 0) << c.why;
        EXPECT_EQ(one.size(), c.added ? 1u : 0u) << c.why;
        EXPECT_EQ(log.count("does not fit"), c.added ? 0 : 1) << c.why;
    }
}
