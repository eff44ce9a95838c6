// Where HUD elements land on phones of different shapes, and what content mistakes are caught.

#include <gtest/gtest.h>

#include "engine/hud/canvas.h"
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
        {"16:9 at the reference size", screen(1920, 1080), {40, 740, 300, 300}, {1700, 20, 200, 100}, {50, 0, 1820, 50}},
        {"16:9 smaller", screen(1280, 720), {40 * t, 720 - 340 * t, 300 * t, 300 * t},
         {1280 - 220 * t, 20 * t, 200 * t, 100 * t}, {50 * t, 0, 1280 - 100 * t, 50 * t}},
        {"21:9 with notches at both sides", screen(2520, 1080, {132, 0, 2256, 1080}), {172, 740, 300, 300},
         {2168, 20, 200, 100}, {182, 0, 2156, 50}},
        {"21:9 smaller, notch right and home bar below", screen(1680, 720, {0, 0, 1600, 690}),
         {40 * t, 690 - 340 * t, 300 * t, 300 * t}, {1600 - 220 * t, 20 * t, 200 * t, 100 * t},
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
        expectRect(h.rectOf("HUD/Left/Icon"), {l.x + 20 * s, l.y + 20 * s, l.width - 40 * s, l.height - 40 * s}, "Icon");
        // The backdrop canvas ignores the safe area and covers the notches too.
        expectRect(h.rectOf("Backdrop/Sky"),
                   {0, 0, static_cast<float>(c.screen.width), static_cast<float>(c.screen.height)}, "Sky");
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
