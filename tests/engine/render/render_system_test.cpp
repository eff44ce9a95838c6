// Headless drawing through the offscreen driver: what lands in the presented frame.

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/log_capture.h"

using namespace engine;
using render_test::pixelIs;
using testing_support::LogCapture;
using testing_support::Scenario;
using testing_support::TempDir;

namespace {

struct Rgb {
    int r, g, b;
};
constexpr Rgb kGreen{0, 255, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0}, kYellow{255, 255, 0};
// As decimals 51, 102, 153. Half-transparent red over it gives (51 + 255) / 2 = 153, 102 / 2 = 51
// and 153 / 2 = 76.5, which is what the "Faded" probe expects.
constexpr Rgb kBackground{0x33, 0x66, 0x99};

// Gives each test a fresh engine with a 320 x 180 headless renderer. Sprites and cameras are made
// on request, so a test that draws just screen-space items can do without a camera.
class RenderSystemTest : public ::testing::Test {
protected:
    Scenario s{render_test::fixtureOptions()};
    TempDir dir;
    // Refers to a system held by the engine inside s, so s has to be declared before it: members
    // are initialised in declaration order.
    RenderSystem& render = render_test::addRenderer(s.engine());

    // The scale of 2 makes an atlas cell, 8 texels at 8 per unit, 2 world units wide. That is 36
    // pixels under a camera showing 10 units over the 180 pixel height.
    GameObject& sprite(const std::string& name, Vec2 at, SpritePtr sp, Color color = Color::white(),
                       Material material = Material::Normal) {
        GameObject& go = s.world().createObject(name);
        go.transform().setPosition(Vec3(at));
        go.transform().setLocalScale({2, 2, 1});
        auto& r = go.addComponent<SpriteRenderer>();
        r.sprite = std::move(sp);
        r.color = color;
        r.material = material;
        return go;
    }
    Camera& camera(Color background) {
        auto& c = s.world().createObject("Cam").addComponent<Camera>();
        c.backgroundColor = background;
        return c;
    }
};

// A source that hands the frame fixed items, as the HUD does.
class FixedItems : public DrawSource {
public:
    // Public so that a test can swap the items between frames while the source stays registered.
    std::vector<DrawItem> items;
    void collect(DrawList& list) override {
        for (const auto& i : items) list.add(i);
    }
};

// Corners are screen pixels, clockwise from the top left. The item keeps a plain pointer, so the
// texture must outlive the frames that draw it; a null one makes a solid quad.
DrawItem quadItem(const Texture* texture, Material material = Material::Normal) {
    DrawItem i;
    i.texture = texture;
    i.source = {0, 0, 1, 1};
    i.corners[0] = {0, 0};
    i.corners[1] = {10, 0};
    i.corners[2] = {10, 10};
    i.corners[3] = {0, 10};
    i.material = material;
    return i;
}

}  // namespace

TEST_F(RenderSystemTest, StageScreenshotHasTheSpritesFlipsBlendAndBackground) {
    ASSERT_TRUE(render.ready());
    // Must come before loading the scene, whose sprites are looked up by name in the library.
    ASSERT_NE(render_test::addAtlas(s.engine()), nullptr);
    ASSERT_TRUE(s.load("Stage"));
    s.step();
    auto frame = render_test::shoot(render, dir, "stage.png");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), 320);
    ASSERT_EQ(frame->height(), 180);
    // The probes below map world points through this camera, so it has to be the one the frame was
    // drawn with; the name check pins that down.
    Camera* cam = Camera::main(s.engine());
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name(), "Main Camera");

    struct Probe {
        const char* object;
        Vec2 offset;  // world units from the object's position
        Rgb expected;
        int tolerance;
    };
    // Quarters are probed 1.8 pixels either side of their shared edges, so that a texture
    // mapping shifted by a texel shows. The quarter turn is rasterised as two triangles, whose
    // texel edges the software renderer may place a texel off: it is probed in the quarters' middles.
    constexpr float e = 0.1f;
    // Offsets follow the world axes with y up and do not turn or flip with the object. The sprites
    // reach 1 unit from their middle and the dot's opaque square 0.5, so the "Flash" probe at 0.85
    // falls in the clear border.
    const Probe probes[] = {
        {"Plain", {-e, e}, kGreen, 0},
        {"Plain", {e, e}, kBlue, 0},
        {"Plain", {-e, -e}, kRed, 0},
        {"Plain", {e, -e}, kYellow, 0},
        {"FlipX", {-e, e}, kBlue, 0},
        {"FlipX", {e, e}, kGreen, 0},
        {"FlipX", {-e, -e}, kYellow, 0},
        {"FlipX", {e, -e}, kRed, 0},
        {"FlipY", {-e, e}, kRed, 0},
        {"FlipY", {e, e}, kYellow, 0},
        {"FlipY", {-e, -e}, kGreen, 0},
        {"FlipY", {e, -e}, kBlue, 0},
        {"Mirrored", {-e, e}, kBlue, 0},
        {"Mirrored", {e, -e}, kRed, 0},
        // A quarter turn counterclockwise takes the texture's top edge to the left.
        {"Turned", {-0.5f, 0.5f}, kBlue, 0},
        {"Turned", {0.5f, 0.5f}, kYellow, 0},
        {"Turned", {-0.5f, -0.5f}, kGreen, 0},
        {"Turned", {0.5f, -0.5f}, kRed, 0},
        // Half-transparent red over the background.
        {"Faded", {0, 0}, {153, 51, 77}, 2},
        // The Flat flash fills the dot's opaque middle with yellow; its clear border shows the sky.
        {"Flash", {0, 0}, kYellow, 0},
        {"Flash", {-0.85f, 0.85f}, kBackground, 0},
        // Pivoted on its bottom left corner, the sprite lies up and to the right of its position.
        {"Pivoted", {0.5f, 0.5f}, kRed, 0},
        {"Pivoted", {1.5f, 1.5f}, kBlue, 0},
        {"Pivoted", {-0.5f, 0.5f}, kBackground, 0},
        // Nothing is drawn above the upper row.
        {"Plain", {6, 2.5f}, kBackground, 0},
    };
    for (const auto& p : probes) {
        // The offset is added in world space after the object's own transform, so a flip or turn
        // shows as a different colour at the same offset.
        const Vec3 world = s.find(p.object)->transform().position() + Vec3(p.offset);
        const Vec2 at = cam->worldToScreen(world);
        // The cast drops the fraction and so picks the pixel holding the point: 1.8 pixels left of
        // an edge at 160 is 158.2, read from pixel 158.
        EXPECT_TRUE(pixelIs(*frame, static_cast<int>(at.x), static_cast<int>(at.y), p.expected.r, p.expected.g,
                            p.expected.b, p.tolerance))
            << p.object << " at offset (" << p.offset.x << ", " << p.offset.y << ")";
    }
    // "Far" lies outside the view and is not submitted.
    EXPECT_EQ(render.lastFrame().items().size(), 8u);
}

// Normal multiplies texel and colour, so the dot's 64 with a green of 0.5 gives 32. Flat ignores
// the texel's colour and keeps its shape: 0.2 and 0.6 become 51 and 153 whatever the grey.
TEST_F(RenderSystemTest, FlatFillsTheOpaqueShapeWithTheColourWhereNormalTints) {
    ASSERT_NE(render_test::addAtlas(s.engine()), nullptr);
    const SpritePtr dot = s.engine().service<SpriteLibrary>().find("atlas/dot");
    camera(Color::black());
    struct Case {
        Material material;
        Color color;
        Rgb middle;
    };
    const Case cases[] = {
        {Material::Flat, {1, 0, 0, 1}, {255, 0, 0}},      {Material::Flat, {0.2f, 0.6f, 1, 1}, {51, 153, 255}},
        {Material::Flat, {1, 1, 1, 1}, {255, 255, 255}},  {Material::Normal, {1, 1, 1, 1}, {64, 64, 64}},
        {Material::Normal, {1, 0.5f, 0, 1}, {64, 32, 0}},
    };
    // One object serves all the cases, so the same texture is drawn flat first and then normally,
    // and a change of material must take effect in the next frame.
    GameObject& go = sprite("Dot", {0, 0}, dot);
    auto* r = go.getComponent<SpriteRenderer>();
    for (const auto& c : cases) {
        r->material = c.material;
        r->color = c.color;
        s.step();
        auto frame = render_test::shoot(render, dir);
        ASSERT_NE(frame, nullptr);
        // Middle of the screen is the middle of the dot; 14 pixels left is its clear border.
        EXPECT_TRUE(pixelIs(*frame, 160, 90, c.middle.r, c.middle.g, c.middle.b, 1))
            << (c.material == Material::Flat ? "Flat" : "Normal");
        // The sprite reaches 18 pixels from the middle and its opaque square 9, so 14 lies inside
        // the quad but outside the shape. A flat fill of the whole quad would show here.
        EXPECT_TRUE(pixelIs(*frame, 160 - 14, 90, 0, 0, 0));
    }
}

TEST_F(RenderSystemTest, ChangedTexturePixelsShowInTheNextFrame) {
    auto texture = std::make_shared<Texture>(2, 2, "paint");
    for (auto& p : texture->mutablePixels()) p = render_test::argb(255, 255, 255);
    // Bulk writes through mutablePixels are closed with apply. The setPixel calls further down
    // have no apply and must still reach the screen.
    texture->apply();
    camera(Color::black());
    sprite("Canvas", {0, 0}, makeSprite(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 2.0f));
    // Draws the white version first, so that the renderer already holds a copy which the later
    // change has to replace.
    s.step();
    auto before = render_test::shoot(render, dir);
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(pixelIs(*before, 160, 90, 255, 255, 255));
    // Repaints all four texels, because the pixel read afterwards lies where they meet.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) texture->setPixel(x, y, render_test::argb(0, 128, 255));
    s.step();
    auto after = render_test::shoot(render, dir);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(pixelIs(*after, 160, 90, 0, 128, 255));
}

// Items are drawn in list order, so a run ends where the texture changes: a, b, a takes three
// calls, as merging the two a quads would move one past b. Solid quads form a run of their own,
// and the flat mask counts as a different texture from its normal copy.
TEST_F(RenderSystemTest, OneDrawCallPerRunOfTheSameTexture) {
    Texture a(2, 2, "a"), b(2, 2, "b");
    struct Case {
        const char* name;
        std::vector<DrawItem> items;
        int drawCalls;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"one texture", {quadItem(&a), quadItem(&a), quadItem(&a)}, 1},
        {"alternating", {quadItem(&a), quadItem(&b), quadItem(&a)}, 3},
        {"solid then textured", {quadItem(nullptr), quadItem(nullptr), quadItem(&a)}, 2},
        {"flat uses the mask copy", {quadItem(&a), quadItem(&a, Material::Flat), quadItem(&a, Material::Flat)}, 2},
    };
    FixedItems source;
    // The renderer is given the address of a local, so the source has to be removed before the
    // test returns.
    render.addSource(&source);
    for (const auto& c : cases) {
        source.items = c.items;
        s.step();
        EXPECT_EQ(render.drawCalls(), c.drawCalls) << c.name;
        // Batching lowers the number of calls but not the number of items recorded for the frame.
        EXPECT_EQ(render.lastFrame().items().size(), c.items.size()) << c.name;
    }
    render.removeSource(&source);
    // Filled again on purpose: with an empty list, zero draw calls would not show that the source
    // had been dropped.
    source.items = {quadItem(&a)};
    s.step();
    EXPECT_EQ(render.drawCalls(), 0) << "a removed source is not asked again";
}

TEST_F(RenderSystemTest, ScreenFollowsTheWindowSizeAndTheInset) {
    // The size is already there before the first step, set when the render system was added.
    EXPECT_EQ(s.engine().screen().width, 320);
    EXPECT_EQ(s.engine().screen().height, 180);
    SDL_SetWindowSize(render.window(), 400, 100);
    // The new window size is looked for after a frame has run, and the screenshot must have it
    // too.
    s.step();
    EXPECT_EQ(s.engine().screen().width, 400);
    EXPECT_EQ(s.engine().screen().height, 100);
    auto frame = render_test::shoot(render, dir);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 400);
    EXPECT_EQ(frame->height(), 100);

    // The inset is given at construction, so it takes a second engine; addRenderer has no
    // parameter for it.
    Scenario other{render_test::fixtureOptions()};
    RenderOptions options;
    options.headless = true;
    options.width = 300;
    options.height = 150;
    options.safeInset = {30, 0, 20, 10};
    other.engine().addSystem(std::make_unique<RenderSystem>(other.engine(), options));
    // The insets come off the 300 x 150 window: x starts at 30, the width is 300 - 30 - 20 = 250
    // and the height 150 - 0 - 10 = 140.
    const ScreenRect safe = other.engine().screen().safeArea;
    EXPECT_EQ(safe.x, 30);
    EXPECT_EQ(safe.y, 0);
    EXPECT_EQ(safe.width, 250);
    EXPECT_EQ(safe.height, 140);
}

TEST_F(RenderSystemTest, ScreenshotFailuresAreReportedNotFaked) {
    LogCapture log;
    EXPECT_FALSE(render.saveScreenshot(dir.path() / "early.png")) << "nothing was drawn yet";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "early.png"));
    s.step();
    // A frame exists by now, so this failure comes from the path: saving does not create the
    // missing folder.
    EXPECT_FALSE(render.saveScreenshot(dir.path() / "no-such-folder" / "shot.png"));
    EXPECT_EQ(log.count("screenshot"), 2) << log.all();
    // A failed save leaves the frame usable: the same one can be written without another step.
    EXPECT_TRUE(render.saveScreenshot(dir.path() / "ok.png"));
}
