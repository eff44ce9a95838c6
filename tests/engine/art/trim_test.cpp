// Trimmed atlases: a sprite cropped to what shows covers the same world pixels as its whole
// canvas, at any transform and flipped either way; a sprite with nothing drawn keeps one clear
// pixel at its pivot; the crop survives the cache, and flipping the flag builds again; review
// sheets look the same trimmed or not.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/art/art_library.h"
#include "engine/art/contact_sheet.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_loader.h"
#include "tests/engine/art/art_fixture.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using namespace engine::art;
using testing_support::Scenario;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Shapes drawn well off the pivot, with margins of different widths on every side: 64 x 48
// pixels, pivot at pixel (19.2, 4.8) from the bottom left. "rise" moves them in its second frame,
// "empty" draws nothing and "whole" asks to keep its canvas. `trim` is the file's own key.
std::string atlasText(const std::string& trim) {
    // The key is pasted in right after the opening brace, so `trim` must be empty or carry its own
    // trailing comma, as `"trim": true,` does. Empty leaves the file without the key, so that the
    // default applies.
    return "{ " + trim + R"(
      "canvas": { "size": [2, 1.5], "pixelsPerUnit": 32, "pivot": [0.3, 0.1] },
      "rigs": { "blob": {
          "bones": [ { "name": "b" } ],
          "parts": [ { "type": "rect", "at": [0.4, 0.6], "size": [0.5, 0.3] },
                     { "type": "circle", "at": [-0.1, 0.25], "radius": 0.1, "fill": "#ff0000" } ],
          "poses": { "low": { "bones": { "b": 0 } }, "high": { "bones": { "b": { "offset": [0.3, 0.4] } } } } } },
      "animations": { "rise": { "rig": "blob", "length": 1, "frames": 2, "keys": [[0, "low"], [1, "high"]] } },
      "sprites": {
        "figure": { "rig": "blob" },
        "empty": { "shapes": [] },
        "whole": { "rig": "blob", "trim": false } } })";
}

// Content errors fail the test here without stopping it, so a later check on the returned atlas
// may fail as a consequence of the one reported first. The atlas is named test, which is why
// callers look up names such as `test/figure`.
BuiltAtlas build(const std::string& text) {
    ContentErrors errors;
    BuiltAtlas atlas = buildAtlas(art_test::atlasOf(text), errors);
    EXPECT_TRUE(errors.empty()) << toString(errors);
    return atlas;
}

// The result refers into `atlas.sprites`, so the atlas has to outlive it; callers keep theirs in a
// local. `atlas` must hold at least one sprite.
const AtlasSprite& find(const BuiltAtlas& atlas, const std::string& name) {
    for (const AtlasSprite& s : atlas.sprites)
        if (s.name == name) return s;
    // An unknown name is recorded as a failure, and the first sprite stands in so that a reference
    // can still be returned. Checks that follow then describe that other sprite.
    ADD_FAILURE() << "no sprite " << name;
    return atlas.sprites.front();
}

// `page` is an index into the atlas's pages, while the rectangle and pivot are those of the crop,
// not of the canvas. The renderer therefore gets just what a trimmed sprite stores.
SpritePtr spriteOf(const BuiltAtlas& atlas, const AtlasSprite& s) {
    return makeSprite(atlas.pages[static_cast<std::size_t>(s.page)], s.rect, s.pivot, s.pixelsPerUnit, s.name);
}

// A point of the canvas, in pixels from its top left, on the quad with `corners` (texture's top
// left, top right, bottom right, bottom left) of a canvas `width` x `height`.
Vec2 onQuad(const Vec2 corners[4], int width, int height, float x, float y) {
    // The point becomes fractions of the canvas and is then carried along the quad's top and left
    // edges. Pixel (32, 12) of a 64 x 48 canvas gives u = 0.5 and v = 0.25. Because the edges
    // already hold any turn, scale or mirroring, nothing here needs to know the placement.
    const float u = x / static_cast<float>(width), v = y / static_cast<float>(height);
    return corners[0] + (corners[1] - corners[0]) * u + (corners[3] - corners[0]) * v;
}

::testing::AssertionResult closeTo(Vec2 a, Vec2 b) {
    // The tolerance is in world units: at 32 pixels a unit, 1e-4 is about 0.003 of a pixel, enough
    // for float rounding but far below a shift of one pixel.
    if (std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// `x` and `y` count from the top left of the sprite's own rectangle and are not range checked
// here. A value outside it would read whatever else lies on the page, so callers test the range
// first.
std::uint32_t texel(const BuiltAtlas& atlas, const AtlasSprite& s, int x, int y) {
    return atlas.pages[static_cast<std::size_t>(s.page)]->pixel(s.rect.x + x, s.rect.y + y);
}

}  // namespace

// Builds the same drawing twice, differing only in the file's trim key, and uses the untrimmed
// atlas as the reference for every canvas pixel.
TEST(Trim, ATrimmedSpriteHasThePixelsOfItsCanvasWhereTheyWere) {
    const BuiltAtlas whole = build(atlasText(R"("trim": false,)"));
    const BuiltAtlas trimmed = build(atlasText(R"("trim": true,)"));
    for (const char* name : {"test/figure", "test/rise_0", "test/rise_1"}) {
        SCOPED_TRACE(name);
        const AtlasSprite& w = find(whole, name);
        const AtlasSprite& t = find(trimmed, name);
        // Checked first because the rest rests on it: the untrimmed rectangle is the whole canvas,
        // so its size and pivot can serve as the expected canvas values below.
        ASSERT_FALSE(w.trimmed());
        ASSERT_TRUE(t.trimmed());
        EXPECT_EQ(t.canvasWidth, w.rect.width);
        EXPECT_EQ(t.canvasHeight, w.rect.height);
        EXPECT_EQ(t.canvasPivot, w.pivot);
        // The canvas has 64 x 48 = 3072 pixels, so the crop, clear border included, must stay
        // under 1024.
        EXPECT_LT(t.rect.width * t.rect.height * 3, w.rect.width * w.rect.height) << "most of the canvas is empty";
        // Every pixel of the canvas: kept ones unchanged, the rest clear.
        for (int y = 0; y < w.rect.height; ++y)
            for (int x = 0; x < w.rect.width; ++x) {
                // The offset is the crop's top left on the canvas, in whole pixels. With an offset
                // of 10, canvas column 12 is crop column 2, and column 9 gives -1, which is
                // outside the crop.
                const int tx = x - t.offsetX, ty = y - t.offsetY;
                const bool kept = tx >= 0 && ty >= 0 && tx < t.rect.width && ty < t.rect.height;
                // The texel of the crop is read only when `kept` holds; elsewhere the canvas
                // itself must be fully zero, colour as well as alpha. ASSERT ends the test at the
                // first difference instead of reporting up to 3072 of them for a sprite.
                ASSERT_EQ(kept ? texel(trimmed, t, tx, ty) : 0u, texel(whole, w, x, y))
                    << "canvas pixel " << x << ", " << y;
            }
        // One clear pixel round what shows, and no more: each outer line of the crop is clear and
        // the line inside it is not.
        const auto shows = [&](int x0, int y0, int dx, int dy, int count) {
            // Walks `count` pixels from (x0, y0) in steps of (dx, dy), so one helper serves both
            // rows and columns. Alpha is the top byte of a pixel, and any value above 0 counts as
            // showing, however faint.
            bool any = false;
            for (int k = 0; k < count; ++k) any = any || (texel(trimmed, t, x0 + k * dx, y0 + k * dy) >> 24) > 0;
            return any;
        };
        const int cw = t.rect.width, ch = t.rect.height;
        // Top row, bottom row, left column and right column, in that order. Something showing in
        // one of them would mean that the crop has no clear border on that side.
        EXPECT_FALSE(shows(0, 0, 1, 0, cw) || shows(0, ch - 1, 1, 0, cw) || shows(0, 0, 0, 1, ch) ||
                     shows(cw - 1, 0, 0, 1, ch));
        // The same four lines one pixel further in. Together with the check above this pins the
        // border to exactly one pixel: with two clear rows on top, row 1 would show nothing and
        // fail.
        EXPECT_TRUE(shows(0, 1, 1, 0, cw) && shows(0, ch - 2, 1, 0, cw) && shows(1, 0, 0, 1, ch) &&
                    shows(cw - 2, 0, 0, 1, ch));
    }
}

// The untrimmed sprite's drawn quad is the reference: the crop's corners are located on it and
// compared with those the renderer gives the trimmed sprite. The expected values thus need no flip
// or rotation maths of their own.
TEST(Trim, ATrimmedSpriteLandsOnTheSameWorldRectangleAtAnyPlacement) {
    struct Placement {
        const char* what;
        bool flipX, flipY;
        Vec3 scale;
        float rotation;
    };
    const std::vector<Placement> placements = {
        {"as drawn", false, false, {1, 1, 1}, 0},
        {"flipped left to right, as the animator faces left", true, false, {1, 1, 1}, 0},
        {"flipped upside down", false, true, {1, 1, 1}, 0},
        {"flipped both ways", true, true, {1, 1, 1}, 0},
        {"mirrored by a negative scale, turned", false, false, {-1.5f, 0.75f, 1}, 30},
        {"a flip and a negative scale", true, false, {2, -1, 1}, -45},
    };
    const BuiltAtlas whole = build(atlasText(R"("trim": false,)"));
    const BuiltAtlas trimmed = build(atlasText(R"("trim": true,)"));
    Scenario::Options options;
    options.content = art_test::kFixture;
    options.gameComponents = false;
    Scenario s{options};
    // The sprite's corners drawn by an object placed as `p` says.
    const auto corners = [&](const BuiltAtlas& atlas, const AtlasSprite& sprite, const Placement& p, Vec2 out[4]) {
        // Each call adds another object to the one world, and none is looked up by name, so the
        // repeated name does no harm. Position, scale and turn are the same for both sprites of a
        // pair, which leaves the crop as the only difference.
        GameObject& object = s.world().createObject("Figure");
        object.transform().setPosition({3.25f, -1.5f, 0});
        object.transform().setLocalScale(p.scale);
        object.transform().setRotation(p.rotation);
        auto& r = object.addComponent<SpriteRenderer>();
        r.sprite = spriteOf(atlas, sprite);
        r.flipX = p.flipX;
        r.flipY = p.flipY;
        // Passes on whether corners were written; the callers assert it before they read `out`.
        return r.worldCorners(out);
    };
    for (const char* name : {"test/figure", "test/rise_1"})
        for (const Placement& p : placements) {
            SCOPED_TRACE(std::string(name) + ", " + p.what);
            const AtlasSprite& w = find(whole, name);
            const AtlasSprite& t = find(trimmed, name);
            Vec2 wc[4], tc[4];
            ASSERT_TRUE(corners(whole, w, p, wc));
            ASSERT_TRUE(corners(trimmed, t, p, tc));
            // The crop's edges in canvas pixels. The right and bottom ones are offset plus size,
            // the outer edge of the last pixel: offset 10 and width 20 give 10 and 30, not 29.
            const float x0 = static_cast<float>(t.offsetX), y0 = static_cast<float>(t.offsetY);
            const float x1 = x0 + static_cast<float>(t.rect.width), y1 = y0 + static_cast<float>(t.rect.height);
            // Corners are matched by their place in the texture, not on the screen, so index 0 is
            // the texture's top left even when a flip draws it on the right. A flip that mirrored
            // the crop about its own middle instead of the pivot would show up here.
            EXPECT_TRUE(closeTo(tc[0], onQuad(wc, w.rect.width, w.rect.height, x0, y0)));
            EXPECT_TRUE(closeTo(tc[1], onQuad(wc, w.rect.width, w.rect.height, x1, y0)));
            EXPECT_TRUE(closeTo(tc[2], onQuad(wc, w.rect.width, w.rect.height, x1, y1)));
            EXPECT_TRUE(closeTo(tc[3], onQuad(wc, w.rect.width, w.rect.height, x0, y1)));
        }
}

TEST(Trim, ASpriteWithNothingDrawnKeepsOneClearPixelAtItsPivot) {
    // The first three lie on the canvas's border, where the pixel must be chosen on the inner
    // side: a pivot of 1 across is pixel 64, but the last column is 63. The fourth falls inside a
    // pixel, at (19.2, 33.6) from the bottom left.
    const std::vector<Vec2> pivots = {{0.5f, 0}, {1, 1}, {0, 0}, {0.3f, 0.7f}};
    for (const Vec2 pivot : pivots) {
        SCOPED_TRACE(testing::Message() << "pivot " << pivot.x << ", " << pivot.y);
        const std::string text = R"({ "trim": true, "canvas": { "size": [2, 1.5], "pixelsPerUnit": 32, "pivot": [)" +
                                 std::to_string(pivot.x) + ", " + std::to_string(pivot.y) +
                                 R"(] }, "sprites": { "empty": { "shapes": [] } } })";
        const BuiltAtlas atlas = build(text);
        const AtlasSprite& s = find(atlas, "test/empty");
        EXPECT_EQ(s.rect.width, 1);
        EXPECT_EQ(s.rect.height, 1);
        EXPECT_EQ(texel(atlas, s, 0, 0), 0u);
        // The pixel, in world units about the pivot, touches the pivot and lies on the canvas.
        const float ppu = s.pixelsPerUnit;
        // The crop's pivot is in pixels from its bottom left, so negating it gives that corner
        // relative to the pivot. For 19.2 pixels across, keeping column 19 leaves a pivot of 0.2:
        // left is -0.00625 and the right edge 0.025, with the pivot at 0 between them.
        const float left = -s.pivot.x / ppu, bottom = -s.pivot.y / ppu;
        EXPECT_LE(left, 1e-6f);
        EXPECT_GE(left + 1 / ppu, -1e-6f);
        EXPECT_LE(bottom, 1e-6f);
        EXPECT_GE(bottom + 1 / ppu, -1e-6f);
        // The canvas's bottom left about the pivot, in world units. The 2 and 1.5 here and below
        // repeat the canvas size in the JSON text and must change with it. A pivot of 1 across
        // puts the canvas from -2 to 0.
        const float canvasLeft = -pivot.x * 2, canvasBottom = -pivot.y * 1.5f;
        EXPECT_GE(left, canvasLeft - 1e-5f);
        EXPECT_LE(left + 1 / ppu, canvasLeft + 2 + 1e-5f);
        EXPECT_GE(bottom, canvasBottom - 1e-5f);
        EXPECT_LE(bottom + 1 / ppu, canvasBottom + 1.5f + 1e-5f);
    }
}

TEST(Trim, AnEntrysOwnTrimOverridesTheFiles) {
    struct OverrideCase {
        const char* fileTrim;
        std::vector<std::pair<std::string, bool>> trimmed;  ///< Sprite and whether it is cropped.
    };
    // An entry with its own key keeps its value whatever the file says, which "whole" shows in the
    // first case. The second case has no file key at all and shows that the default is not to
    // trim.
    const std::vector<OverrideCase> cases = {
        {R"("trim": true,)", {{"test/figure", true}, {"test/rise_0", true}, {"test/whole", false}}},
        {"", {{"test/figure", false}, {"test/rise_0", false}, {"test/whole", false}}},
    };
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE(c.fileTrim);
        const BuiltAtlas atlas = build(atlasText(c.fileTrim));
        for (const auto& [name, cropped] : c.trimmed) EXPECT_EQ(find(atlas, name).trimmed(), cropped) << name;
    }
    // The reverse of "whole": the file is silent and one entry asks. Both draw the same circle,
    // 3.2 pixels in radius on a 32 x 32 canvas, so only the key can explain a difference between
    // them.
    const std::string onlyOne = R"({ "canvas": { "size": [2, 2], "pixelsPerUnit": 16 }, "sprites": {
        "a": { "trim": true, "shapes": [ { "type": "circle", "at": [0, 0], "radius": 0.2 } ] },
        "b": { "shapes": [ { "type": "circle", "at": [0, 0], "radius": 0.2 } ] } } })";
    const BuiltAtlas atlas = build(onlyOne);
    EXPECT_TRUE(find(atlas, "test/a").trimmed()) << "a sprite may ask in an atlas that does not";
    EXPECT_FALSE(find(atlas, "test/b").trimmed());
}

// Four loads run in order over one content file and one cache folder, each relying on what the one
// before left in the cache: build, build after the flag flips, read back, build after it flips
// back.
TEST(Trim, TheCacheKeepsTheCropAndFlippingTheFlagBuildsAgain) {
    TempDir content, cache;
    const fs::path file = content.path() / "art/t.json";
    const auto load = [&](ArtLibrary::Stats& stats) {
        // A new library for each load, so that a result can only come from the cache folder or a
        // fresh build, never from an earlier library's memory. The atlas is returned by value and
        // outlives the library, and `stats` covers this load alone.
        ArtLibrary library(content.path(), cache.path());
        ContentErrors errors;
        EXPECT_TRUE(library.load(errors)) << toString(errors);
        stats = library.stats();
        return library.atlases().at(0);
    };
    const auto same = [](const AtlasSprite& a, const AtlasSprite& b) {
        // Compares the layout exactly, floats included, so the cache has to return pivots without
        // rounding. Pixels and the page index are left out.
        return a.name == b.name && a.rect == b.rect && a.pivot == b.pivot && a.offsetX == b.offsetX &&
               a.offsetY == b.offsetY && a.canvasWidth == b.canvasWidth && a.canvasHeight == b.canvasHeight &&
               a.canvasPivot == b.canvasPivot;
    };
    ArtLibrary::Stats stats;
    art_test::writeFile(file, atlasText(R"("trim": false,)"));
    const BuiltAtlas whole = load(stats);
    EXPECT_EQ(stats.built, 1);

    art_test::writeFile(file, atlasText(R"("trim": true,)"));
    const BuiltAtlas trimmed = load(stats);
    EXPECT_EQ(stats.built, 1) << "the untrimmed build is not taken for the trimmed one";
    EXPECT_EQ(stats.fromCache, 0);
    EXPECT_TRUE(find(trimmed, "t/figure").trimmed());

    // The file is untouched since the last load, so this one must be served from the cache.
    const BuiltAtlas cached = load(stats);
    EXPECT_EQ(stats.fromCache, 1);
    // Asserted before the loop because the same index is used in both lists.
    ASSERT_EQ(cached.sprites.size(), trimmed.sprites.size());
    for (std::size_t i = 0; i < cached.sprites.size(); ++i)
        EXPECT_TRUE(same(cached.sprites[i], trimmed.sprites[i]))
            << "the cache gives back the crop of " << trimmed.sprites[i].name;

    // The text is again that of the first load, yet a build is expected: the first result is not
    // kept beside the trimmed one. The new build must still give the first one's layout for the
    // figure.
    art_test::writeFile(file, atlasText(R"("trim": false,)"));
    const BuiltAtlas again = load(stats);
    EXPECT_EQ(stats.built, 1) << "nor the trimmed one for the untrimmed";
    EXPECT_TRUE(same(find(again, "t/figure"), find(whole, "t/figure")));
}

TEST(Trim, ContactSheetsLookTheSameTrimmedOrNot) {
    TempDir out;
    std::string error;
    const BuiltAtlas whole = build(atlasText(R"("trim": false,)"));
    const BuiltAtlas trimmed = build(atlasText(R"("trim": true,)"));
    ASSERT_TRUE(writeContactSheets({whole}, out.path() / "whole", nullptr, error)) << error;
    ASSERT_TRUE(writeContactSheets({trimmed}, out.path() / "trimmed", nullptr, error)) << error;
    // Only the trimmed index is left mutable: the loop checks each crop entry and then removes it,
    // so that what remains can be compared with this one as a whole.
    const auto wholeIndex = nlohmann::json::parse(art_test::readFile(out.path() / "whole/index.json"));
    auto trimmedIndex = nlohmann::json::parse(art_test::readFile(out.path() / "trimmed/index.json"));
    std::set<std::string> files;
    for (auto& sheet : trimmedIndex["sheets"]) {
        const std::string name = sheet["file"].get<std::string>();
        files.insert(name);
        const TexturePtr a = loadTexture(out.path() / "whole" / name), b = loadTexture(out.path() / "trimmed" / name);
        // Both images must have loaded before their sizes are read. A sheet the untrimmed run did
        // not write stops the test here with its name.
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->width(), b->width()) << name;
        EXPECT_EQ(a->height(), b->height()) << name;
        // Compared inside EXPECT_TRUE so that a mismatch prints the sheet's name and not two whole
        // lists of pixels.
        EXPECT_TRUE(a->pixels() == b->pixels()) << name << ": every frame at its place on its canvas";
        // Apart from the crops it names, the index is the untrimmed one.
        for (auto& cell : sheet["cells"]) {
            const AtlasSprite& s = find(trimmed, cell["sprite"].get<std::string>());
            // The key must be there exactly when the sprite is cropped, so "whole", which keeps
            // its canvas in the trimmed atlas too, must have none.
            ASSERT_EQ(cell.contains("trimmed"), s.trimmed()) << s.name;
            if (!s.trimmed()) continue;
            EXPECT_EQ(cell["trimmed"],
                      nlohmann::json(
                          {{"x", s.offsetX}, {"y", s.offsetY}, {"width", s.rect.width}, {"height", s.rect.height}}))
                << s.name;
            // This removes a key from the cell's own object, not a cell from the list being
            // walked, so the loop stays valid.
            cell.erase("trimmed");
        }
    }
    // Also proves that the loop saw both sheets; with an empty list its checks would all have
    // passed unrun.
    EXPECT_EQ(files, (std::set<std::string>{"test.png", "test_rise.png"}));
    EXPECT_EQ(trimmedIndex, wholeIndex);
}
