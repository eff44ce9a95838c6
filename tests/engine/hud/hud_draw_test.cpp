// What the HUD puts into the frame's draw list, where that lands in the shared sort, and how big
// scaled elements come out on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/hud/hud_image.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "tests/engine/hud/hud_scene.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using hud_test::HudScene;

namespace {

// Every image of scenes/Layers.json has its own red channel; the two world items too.
std::vector<std::string> namesInDrawingOrder(const DrawList& list) {
    static const std::map<int, std::string> byRed = {{5, "F"},
                                                     {10, "A"},
                                                     {20, "A1"},
                                                     {30, "A2"},
                                                     {40, "C.0"},
                                                     {50, "C.1"},
                                                     {60, "D"},
                                                     {70, "E"},
                                                     {80, "B"},
                                                     {90, "Hidden"},
                                                     {95, "world on Default 100"},
                                                     {96, "world on UI 3"}};
    std::vector<std::string> out;
    for (const DrawItem& item : list.items()) {
        auto it = byRed.find(static_cast<int>(std::lround(item.color.r * 100)));
        out.push_back(it == byRed.end() ? "?" : it->second);
    }
    return out;
}

DrawItem worldItem(int layer, int order, float red) {
    DrawItem item;
    item.layer = layer;
    item.order = order;
    item.color = {red, 0, 0, 1};
    return item;
}

}  // namespace

TEST(HudDrawing, HierarchyOrderWithinACanvasAndCanvasesInTheSharedSort) {
    HudScene h("Layers");
    ASSERT_TRUE(h.loaded);
    const ProjectSettings& project = h.s.engine().project();
    DrawList list;
    // The world's sprites go in first, as the render system adds them before its sources.
    list.add(worldItem(project.sortingLayerIndex("UI"), 3, 0.96f));
    list.add(worldItem(project.sortingLayerIndex("Default"), 100, 0.95f));
    h.hud->collect(list);
    list.sort();
    // Background: the canvas nested in Front. Default: Low, then the world item of higher order.
    // UI: Back (order 0), the world item (3), Front (5) parent before children, children in order,
    // an object's images in component order; the inactive child and the switched-off image not at all.
    EXPECT_EQ(namesInDrawingOrder(list), (std::vector<std::string>{"F", "E", "world on Default 100", "D",
                                                                   "world on UI 3", "A", "A1", "A2", "C.0", "C.1"}));

    h.object("Front/A").setActive(false);
    list.clear();
    h.hud->collect(list);
    list.sort();
    EXPECT_EQ(namesInDrawingOrder(list), (std::vector<std::string>{"F", "E", "D", "C.0", "C.1"}));
}

TEST(HudDrawing, ImagesFillTheirRect) {
    HudScene h("Controls");
    ASSERT_TRUE(h.loaded);
    auto* image = h.get<HudImage>("HUD/Left");
    auto texture = std::make_shared<Texture>(64, 32, "pad");
    const Rect rect{40, 740, 300, 300};
    struct Case {
        const char* name;
        SpritePtr sprite;
        bool preserveAspect;
        float fill;
        float alpha;
        bool drawn;
        Rect shown;
        Rect source;
    };
    const Case cases[] = {
        {"no sprite: a solid rectangle", nullptr, false, 1, 0.5f, true, rect, {}},
        {"a sprite stretched over the rect",
         makeSprite(texture, {0, 0, 64, 32}),
         false,
         1,
         1,
         true,
         rect,
         {0, 0, 64, 32}},
        {"a sprite kept at its aspect, centred",
         makeSprite(texture, {0, 0, 64, 32}),
         true,
         1,
         1,
         true,
         {40, 815, 300, 150},
         {0, 0, 64, 32}},
        {"a quarter filled: cut, not squeezed",
         makeSprite(texture, {8, 0, 32, 32}),
         false,
         0.25f,
         1,
         true,
         {40, 740, 75, 300},
         {8, 0, 8, 32}},
        {"nothing filled", nullptr, false, 0, 1, false, {}, {}},
        {"faded out", nullptr, false, 1, 0, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->sprite = c.sprite;
        image->preserveAspect = c.preserveAspect;
        image->fillAmount = c.fill;
        image->color.a = c.alpha;
        DrawItem item;
        ASSERT_EQ(image->makeItem(rect, item), c.drawn);
        if (!c.drawn) continue;
        EXPECT_EQ(item.texture, c.sprite ? texture.get() : nullptr);
        EXPECT_EQ(item.source, c.source);
        EXPECT_EQ(item.corners[0], Vec2(c.shown.x, c.shown.y));
        EXPECT_EQ(item.corners[2], Vec2(c.shown.x + c.shown.width, c.shown.y + c.shown.height));
        EXPECT_EQ(item.corners[1], Vec2(c.shown.x + c.shown.width, c.shown.y));
        EXPECT_EQ(item.corners[3], Vec2(c.shown.x, c.shown.y + c.shown.height));
        EXPECT_FLOAT_EQ(item.color.a, c.alpha);
    }
}

TEST(HudDrawing, TheHudJoinsTheRenderSystemsFrame) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testing_support::Scenario s{hud_test::fixtureOptions()};
    RenderOptions options;
    options.headless = true;
    options.width = 960;
    options.height = 540;
    auto& renderer =
        static_cast<RenderSystem&>(s.engine().addSystem(std::make_unique<RenderSystem>(s.engine(), options)));
    ASSERT_TRUE(renderer.ready());
    s.engine().addSystem(std::make_unique<HudSystem>(s.engine()));
    ASSERT_TRUE(s.load("Controls"));
    s.step();
    // The render system set the screen; Left is 300 reference pixels square at half the height.
    const Vec2 leftTopLeft{20, 540 - 170};
    int found = 0;
    for (const DrawItem& item : renderer.lastFrame().items())
        if (item.corners[0] == leftTopLeft && item.corners[2] == Vec2(170, 520)) ++found;
    EXPECT_EQ(found, 1) << "Left's image is not in the drawn frame";
}

// Box of scenes/Scaled.json on a 960 x 540 screen (half the reference): red (50, 440, 100 x 50)
// with its green fill 5 in and the white "Go" on it. Doubled about its bottom-left corner, all of
// it comes out twice the size on the screen, the fill's inset too.
TEST(HudDrawing, AScaledElementAndItsTextDrawLargerOnTheScreen) {
    struct Box {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        int width() const { return right - left + 1; }
        int height() const { return bottom - top + 1; }
    };
    // The bounds of the pixels of one colour in the presented frame.
    const auto bounds = [](const Texture& frame, auto isColour) {
        Box b;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const std::uint32_t p = frame.pixel(x, y);
                if (!isColour(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                              static_cast<int>(p & 0xFF)))
                    continue;
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
        return b;
    };
    const auto red = [](int r, int g, int b) { return r > 240 && g < 16 && b < 16; };
    const auto green = [](int r, int g, int b) { return r < 16 && g > 240 && b < 16; };
    const auto ink = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };

    testing_support::Scenario s{hud_test::fixtureOptions()};
    RenderSystem& renderer = render_test::addRenderer(s.engine(), 960, 540);
    ASSERT_TRUE(renderer.ready());
    s.engine().addSystem(std::make_unique<HudSystem>(s.engine()));
    ASSERT_TRUE(s.load("Scaled"));
    testing_support::TempDir dir;

    s.step();
    const auto plain = render_test::shoot(renderer, dir, "plain.png");
    ASSERT_TRUE(plain);
    const Box box1 = bounds(*plain, red), fill1 = bounds(*plain, green), text1 = bounds(*plain, ink);
    EXPECT_EQ((std::array{box1.left, box1.top, box1.width(), box1.height()}), (std::array{50, 440, 100, 50}));
    EXPECT_EQ((std::array{fill1.left, fill1.top, fill1.width(), fill1.height()}), (std::array{55, 445, 90, 40}));
    ASSERT_GT(text1.height(), 5) << "no text drawn";

    s.find("HUD/Box")->transform().setLocalScale({2, 2, 1});
    s.step();
    const auto grown = render_test::shoot(renderer, dir, "grown.png");
    ASSERT_TRUE(grown);
    const Box box2 = bounds(*grown, red), fill2 = bounds(*grown, green), text2 = bounds(*grown, ink);
    EXPECT_EQ((std::array{box2.left, box2.top, box2.width(), box2.height()}), (std::array{50, 390, 200, 100}));
    EXPECT_EQ((std::array{fill2.left, fill2.top, fill2.width(), fill2.height()}), (std::array{60, 400, 180, 80}));
    // Glyphs rendered at twice the size: the ink doubles, give or take the hinting of an edge.
    EXPECT_NEAR(text2.height(), 2 * text1.height(), 2);
    EXPECT_NEAR(text2.width(), 2 * text1.width(), 3);
}
