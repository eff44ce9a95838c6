// The camera's mapping between the world and the screen, and which camera is used.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using testing_support::Scenario;

// Each window maps 2 * size world units onto its full height, so one unit is height / (2 * size)
// pixels: 720 / 10 = 72 in the first case, 1440 / 5 = 288 in the last. The width then follows from
// the aspect: 10 * 1280 / 720 = 17.78 units.
TEST(CameraView, KeepsTheVerticalExtentOnEveryAspectAndFlipsY) {
    struct Case {
        const char* name;
        int width, height;
        Vec2 center;
        float size;
    };
    const Case cases[] = {
        {"16:9 720p", 1280, 720, {0, 0}, 5},
        {"16:9 1080p, moved", 1920, 1080, {3, -2}, 5},
        {"21:9", 2520, 1080, {0, 0}, 5},
        {"21:9 ultrawide, zoomed in", 3440, 1440, {10, 4}, 2.5f},
    };
    // Screen coordinates here reach 3440, where neighbouring floats lie about 0.00024 apart, so a
    // much tighter tolerance would fail on rounding alone.
    constexpr float eps = 1e-3f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraView v;
        v.center = c.center;
        v.halfHeight = c.size;
        v.screenWidth = static_cast<float>(c.width);
        v.screenHeight = static_cast<float>(c.height);
        const float w = v.screenWidth, h = v.screenHeight;

        const Rect r = v.visibleRect();
        EXPECT_NEAR(r.height, 2 * c.size, eps) << "the same height of world on every window";
        EXPECT_NEAR(r.width, 2 * c.size * w / h, eps) << "a wider window shows more sideways";
        EXPECT_NEAR(r.x + r.width / 2, c.center.x, eps);
        EXPECT_NEAR(r.y + r.height / 2, c.center.y, eps);

        const Vec2 top = v.worldToScreen({c.center.x, c.center.y + c.size});
        const Vec2 bottom = v.worldToScreen({c.center.x, c.center.y - c.size});
        // r.x is the left edge of the visible rectangle, so this also ties visibleRect to
        // worldToScreen: the two must agree on where the view ends.
        const Vec2 left = v.worldToScreen({r.x, c.center.y});
        EXPECT_NEAR(top.x, w / 2, eps);
        EXPECT_NEAR(top.y, 0, eps) << "world up is screen up";
        EXPECT_NEAR(bottom.y, h, eps);
        EXPECT_NEAR(left.x, 0, eps);
        EXPECT_NEAR(left.y, h / 2, eps);
        // Square pixels: a world unit is as many pixels across as it is up.
        const Vec2 right1 = v.worldToScreen({c.center.x + 1, c.center.y});
        const Vec2 up1 = v.worldToScreen({c.center.x, c.center.y + 1});
        EXPECT_NEAR(right1.x - w / 2, h / 2 - up1.y, eps);

        // The points need not be in view. In the last case the view spans about x 4.03 to 15.97
        // and y 1.5 to 6.5, so all three lie outside it and the mapping must still invert without
        // clamping.
        for (const Vec2 p : {Vec2{0, 0}, Vec2{-7.25f, 3.5f}, Vec2{12, -1}}) {
            const Vec2 back = v.screenToWorld(v.worldToScreen(p));
            EXPECT_NEAR(back.x, p.x, eps);
            EXPECT_NEAR(back.y, p.y, eps);
            // The map object and the direct call are two ways to the same result; a change to one
            // of them must be carried over to the other.
            const Vec2 mapped = v.worldToScreenMap().apply(p), direct = v.worldToScreen(p);
            EXPECT_NEAR(mapped.x, direct.x, eps);
            EXPECT_NEAR(mapped.y, direct.y, eps);
        }
    }
}

TEST(CameraComponent, MapsOnTheEnginesScreenFromItsPositionAndSize) {
    Scenario s{render_test::fixtureOptions()};
    // No render system is added in this test, so the screen size is set by hand. 2520 x 1080 makes
    // the numbers come out even: 6 * 2520 / 1080 = 14.
    s.engine().screen().width = 2520;
    s.engine().screen().height = 1080;
    GameObject& go = s.world().createObject("Cam");
    go.transform().setPosition({4, 1, -10});
    auto& cam = go.addComponent<Camera>();
    cam.size = 3;
    const Rect r = cam.visibleWorldRect();
    EXPECT_FLOAT_EQ(r.height, 6);
    EXPECT_FLOAT_EQ(r.width, 14);
    EXPECT_FLOAT_EQ(r.x, -3);
    // The rectangle's y is its lower edge in world space, so the top left corner of the screen is
    // at y + height: -2 + 6 = 4.
    const Vec2 corner = cam.worldToScreen({r.x, r.y + r.height, 0});
    EXPECT_NEAR(corner.x, 0, 1e-3);
    EXPECT_NEAR(corner.y, 0, 1e-3);
    // The opposite corner, from the screen back to the world: x = 4 + 7 = 11 and y = 1 - 3 = -2.
    const Vec3 under = cam.screenToWorld({2520, 1080});
    EXPECT_NEAR(under.x, 11, 1e-3);
    EXPECT_NEAR(under.y, -2, 1e-3);
    // A size of zero would divide by zero; it is held at the smallest size.
    cam.size = 0;
    EXPECT_FLOAT_EQ(cam.visibleWorldRect().height, 2 * Camera::kMinSize);
}

TEST(CameraComponent, MainIsTheEnabledTaggedOneElseTheFirstEnabled) {
    struct Cam {
        bool tagged, enabled;
    };
    struct Case {
        const char* name;
        std::vector<Cam> cameras;
        int expected;  // index into cameras, -1 for none
    };
    const Case cases[] = {
        {"tagged wins over an earlier one", {{false, true}, {true, true}}, 1},
        {"no tag: the first", {{false, true}, {false, true}}, 0},
        {"a disabled tagged one is passed over", {{true, false}, {false, true}}, 1},
        {"a disabled first one is passed over", {{false, false}, {false, true}}, 1},
        {"all disabled", {{true, false}}, -1},
        {"none", {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scenario per case keeps the cameras of earlier cases out of the search.
        Scenario s{render_test::fixtureOptions()};
        std::vector<Camera*> made;
        for (const auto& want : c.cameras) {
            GameObject& go = s.world().createObject("Cam");
            // The tag is set before the component exists and the enabled state after it, and no
            // frame is stepped before the lookup, so main has to reflect both at once.
            if (want.tagged) go.setTag("MainCamera");
            made.push_back(&go.addComponent<Camera>());
            made.back()->setEnabled(want.enabled);
        }
        // Cameras are compared by address, so the pointers gathered in made must stay valid while
        // further objects are created.
        Camera* expected = c.expected < 0 ? nullptr : made[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(Camera::main(s.engine()), expected);
    }
}
