// Where HUD elements land on phones and tablets of different shapes and under their transforms' scale, and
// what content mistakes are caught.

#include <gtest/gtest.h>

#include "engine/hud/canvas.h"
#include "engine/hud/hud_system.h"
#include "engine/render/draw_list.h"
#include "tests/engine/hud/hud_scene.h"

using namespace engine;
using hud_test::HudScene;
using hud_test::screen;

namespace {

void expectRect(const Rect& got, const Rect& want, const char* what) {
    constexpr float eps = 0.01f;
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.width, want.width, eps) << what;
    EXPECT_NEAR(got.height, want.height, eps) << what;
}

bool inside(const Rect& r, const ScreenRect& area) {
    constexpr float eps = 0.01f;
    return r.x >= area.x - eps && r.y >= area.y - eps && r.x + r.width <= area.x + area.width + eps &&
           r.y + r.height <= area.y + area.height + eps;
}

}  // namespace

// Left: bottom-left corner, 300 x 300 at (40, 40). Corner: top-right, 200 x 100 at (-20, -20).
// Bar: stretched across the top, 100 narrower than the safe area. Expected rects worked out by hand.
TEST(HudLayout, AnchoredElementsFollowTheSafeAreaAndScaleWithHeight) {
    struct Case {
        const char* name;
        Screen screen;
        Rect left, corner, bar;
    };
    const float t = 2.0f / 3.0f;  // 720 / 1080
    const Case cases[] = {
        {"16:9 at the reference size",
         screen(1920, 1080),
         {40, 740, 300, 300},
         {1700, 20, 200, 100},
         {50, 0, 1820, 50}},
        {"16:9 smaller",
         screen(1280, 720),
         {40 * t, 720 - 340 * t, 300 * t, 300 * t},
         {1280 - 220 * t, 20 * t, 200 * t, 100 * t},
         {50 * t, 0, 1280 - 100 * t, 50 * t}},
        {"21:9 with notches at both sides",
         screen(2520, 1080, {132, 0, 2256, 1080}),
         {172, 740, 300, 300},
         {2168, 20, 200, 100},
         {182, 0, 2156, 50}},
        {"21:9 smaller, notch right and home bar below",
         screen(1680, 720, {0, 0, 1600, 690}),
         {40 * t, 690 - 340 * t, 300 * t, 300 * t},
         {1600 - 220 * t, 20 * t, 200 * t, 100 * t},
         {50 * t, 0, 1600 - 100 * t, 50 * t}},
    };
    HudScene h("Controls");
    ASSERT_TRUE(h.loaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same objects under a new screen: layout must follow without any cached rect.
        h.s.engine().screen() = c.screen;
        expectRect(h.rectOf("HUD/Left"), c.left, "Left");
        expectRect(h.rectOf("HUD/Corner"), c.corner, "Corner");
        expectRect(h.rectOf("HUD/Bar"), c.bar, "Bar");

        for (const char* anchored : {"HUD/Left", "HUD/Jump", "HUD/Corner", "HUD/Bar"})
            EXPECT_TRUE(inside(h.rectOf(anchored), c.screen.safeArea)) << anchored << " leaves the safe area";

        // A child lays out in its parent's rect: the icon is inset by 20 reference pixels.
        const float s = static_cast<float>(c.screen.height) / 1080.0f;
        const Rect l = h.rectOf("HUD/Left");
        expectRect(h.rectOf("HUD/Left/Icon"), {l.x + 20 * s, l.y + 20 * s, l.width - 40 * s, l.height - 40 * s},
                   "Icon");
        // The backdrop canvas ignores the safe area and covers the notches too.
        expectRect(h.rectOf("Backdrop/Sky"),
                   {0, 0, static_cast<float>(c.screen.width), static_cast<float>(c.screen.height)}, "Sky");
    }
}

// Screens narrower than the reference's 16:9 match its width: the corners' controls keep the
// share of the width they have at 16:9 (so a tablet's do not reach into the middle), and the
// room that is left over goes above and below. Rects worked out by hand from s, the width over 1920.
TEST(HudLayout, ScreensNarrowerThanTheReferenceMatchWidth) {
    struct Case {
        const char* name;
        Screen screen;
        float s;  ///< Screen pixels per reference pixel.
    };
    const Case cases[] = {
        {"4:3", screen(1024, 768), 1024.0f / 1920.0f},
        {"3:2", screen(1440, 960), 1440.0f / 1920.0f},
        {"16:10", screen(1280, 800), 1280.0f / 1920.0f},
        {"a hair narrower than 16:9", screen(1916, 1080), 1916.0f / 1920.0f},
        {"16:9, both sides agree", screen(1280, 720), 720.0f / 1080.0f},
    };
    HudScene h("Controls");
    ASSERT_TRUE(h.loaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.s.engine().screen() = c.screen;
        const float s = c.s, w = static_cast<float>(c.screen.width), ht = static_cast<float>(c.screen.height);
        EXPECT_FLOAT_EQ(h.get<Canvas>("HUD")->scaleFor(c.screen), s);
        expectRect(h.rectOf("HUD/Left"), {40 * s, ht - 340 * s, 300 * s, 300 * s}, "Left");
        expectRect(h.rectOf("HUD/Corner"), {w - 220 * s, 20 * s, 200 * s, 100 * s}, "Corner");
        expectRect(h.rectOf("HUD/Bar"), {50 * s, 0, w - 100 * s, 50 * s}, "Bar");
        expectRect(h.rectOf("HUD/Left/Icon"), {60 * s, ht - 320 * s, 260 * s, 260 * s}, "Icon");
        // As at 16:9: the left control ends 340/1920 of the way across, the jump starts 240/1920
        // from the right, and neither has come closer to the middle.
        const Rect left = h.rectOf("HUD/Left"), jump = h.rectOf("HUD/Jump");
        EXPECT_NEAR((left.x + left.width) / w, 340.0f / 1920.0f, 1e-4f);
        EXPECT_NEAR((w - jump.x) / w, 240.0f / 1920.0f, 1e-4f);
        for (const char* anchored : {"HUD/Left", "HUD/Jump", "HUD/Corner", "HUD/Bar"})
            EXPECT_TRUE(inside(h.rectOf(anchored), c.screen.safeArea)) << anchored << " leaves the screen";
    }
}

TEST(HudLayout, ContentMistakesAreReportedAtTheField) {
    struct Case {
        const char* scene;
        const char* place;
        const char* message;
    };
    const Case cases[] = {
        {"BadAnchor", "/objects/0/children/0/components/0/anchorMax", "from 0 to 1"},
        {"BadAlignment", "/objects/0/children/0/components/0/alignment", "'Middle'"},
        {"BadResolution", "/objects/0/components/0/referenceResolution", "above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        testing_support::Scenario s{hud_test::fixtureOptions()};
        ContentErrors errors;
        EXPECT_FALSE(s.engine().loadSceneNow(c.scene, &errors));
        ASSERT_EQ(errors.size(), 1u) << toString(errors);
        EXPECT_EQ(errors[0].place, c.place);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

// Box (scenes/Scaled.json) scaled as a pop or a pulse scales it, and its children with it. Rects
// on 1920 x 1080 worked out by hand from the scene's figures; "half screen" halves case one.
TEST(HudLayout, ScaledElementsGrowAboutTheirPivotAndCarryTheirChildren) {
    struct Case {
        const char* name;
        Screen screen;
        Vec2 pivot, scale;
        Vec2 innerScale, labelScale;  // the children's own scales
        Rect box, inner, fill, label, dot;
    };
    const Vec2 corner{0, 0}, middle{0.5f, 0.5f}, one{1, 1};
    const Rect box2{100, 780, 400, 200};  // Box doubled about its bottom-left corner
    const Case cases[] = {
        {"unscaled",
         screen(1920, 1080),
         corner,
         one,
         one,
         one,
         {100, 880, 200, 100},
         {240, 890, 50, 20},
         {110, 890, 180, 80},
         {100, 880, 200, 100},
         {110, 960, 10, 10}},
        {"doubled about the bottom-left corner",
         screen(1920, 1080),
         corner,
         {2, 2},
         one,
         one,
         box2,
         {380, 800, 100, 40},
         {120, 800, 360, 160},
         box2,
         {120, 940, 20, 20}},
        {"doubled about the middle",
         screen(1920, 1080),
         middle,
         {2, 2},
         one,
         one,
         {-100, 880, 400, 200},
         {180, 900, 100, 40},
         {-80, 900, 360, 160},
         {-100, 880, 400, 200},
         {-80, 1040, 20, 20}},
        {"wider and flatter",
         screen(1920, 1080),
         corner,
         {2, 0.5f},
         one,
         one,
         {100, 930, 400, 50},
         {380, 935, 100, 10},
         {120, 935, 360, 40},
         {100, 930, 400, 50},
         {120, 970, 20, 5}},
        {"a negative scale counts by its size",
         screen(1920, 1080),
         corner,
         {-2, 2},
         one,
         one,
         box2,
         {380, 800, 100, 40},
         {120, 800, 360, 160},
         box2,
         {120, 940, 20, 20}},
        {"children's own scales compound with Box's",
         screen(1920, 1080),
         corner,
         {2, 2},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         box2,
         {430, 800, 50, 20},
         {120, 800, 360, 160},
         {200, 830, 200, 100},
         {120, 940, 20, 20}},
        {"doubled on a half-size screen",
         screen(960, 540),
         corner,
         {2, 2},
         one,
         one,
         {50, 390, 200, 100},
         {190, 400, 50, 20},
         {60, 400, 180, 80},
         {50, 390, 200, 100},
         {60, 470, 10, 10}},
    };
    HudScene h("Scaled");
    ASSERT_TRUE(h.loaded);
    const auto setScale = [&](const char* path, Vec2 s) { h.object(path).transform().setLocalScale({s.x, s.y, 1}); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.s.engine().screen() = c.screen;
        h.get<HudRect>("HUD/Box")->pivot = c.pivot;
        setScale("HUD/Box", c.scale);
        setScale("HUD/Box/Inner", c.innerScale);
        setScale("HUD/Box/Label", c.labelScale);
        expectRect(h.rectOf("HUD/Box"), c.box, "Box");
        expectRect(h.rectOf("HUD/Box/Inner"), c.inner, "Inner");
        expectRect(h.rectOf("HUD/Box/Fill"), c.fill, "Fill");
        expectRect(h.rectOf("HUD/Box/Label"), c.label, "Label");
        // Through a canvas of its own, Box's scale still reaches the dot's offsets and size.
        expectRect(h.rectOf("HUD/Box/Badge/Dot"), c.dot, "Dot");
    }
}

TEST(HudLayout, AZeroScaleHidesTheElementAndEverythingBelowIt) {
    struct Case {
        const char* name;
        Vec3 scale;
    };
    const Case cases[] = {{"no width", {0, 1, 1}}, {"no height", {1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene h("Scaled");
        ASSERT_TRUE(h.loaded);
        const auto drawn = [&] {
            DrawList list;
            h.hud->collect(list);
            return list.items().size();
        };
        ASSERT_GT(drawn(), 0u);
        h.object("HUD/Box").transform().setLocalScale(c.scale);
        for (const char* path : {"HUD/Box", "HUD/Box/Inner", "HUD/Box/Label", "HUD/Box/Badge", "HUD/Box/Badge/Dot"}) {
            const auto placed = placeOnScreen(h.object(path), h.s.engine().screen());
            ASSERT_TRUE(placed.has_value()) << path;
            EXPECT_FALSE(placed->visible()) << path;
        }
        EXPECT_EQ(drawn(), 0u) << "Box, its children and the canvas inside it draw nothing";
    }
}
