// Everything the platform draws, in one headless frame of a real scene: the same systems a run
// of the game has, through the same screenshot the command line writes. Set SHOWCASE_PNG=FILE to
// keep the picture for a look.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/platform/engine_types.h"
#include "engine/platform/platform_systems.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "engine/render/texture_loader.h"
#include "tests/support/temp_dir.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb at(const Texture& t, int x, int y) {
    const std::uint32_t p = t.pixel(x, y);
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
}

void expectNear(Rgb got, Rgb want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 3) << what;
    EXPECT_NEAR(got.g, want.g, 3) << what;
    EXPECT_NEAR(got.b, want.b, 3) << what;
}

// A white disc with a soft edge, 64 pixels a unit, so that a scale of 1 is one unit across.
SpritePtr disc() {
    auto t = std::make_shared<Texture>(64, 64, "disc");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
            const float a = std::clamp(32.0f - d, 0.0f, 1.0f);
            t->setPixel(x, y, (static_cast<std::uint32_t>(a * 255.0f) << 24) | 0xffffffu);
        }
    return makeSprite(t, {0, 0, 64, 64}, {0.5f, 0.5f}, 64.0f, "disc");
}

SpritePtr solid() {
    auto t = std::make_shared<Texture>(1, 1, "solid");
    t->setPixel(0, 0, 0xffffffffu);
    return makeSprite(t, {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f, "solid");
}

}  // namespace

TEST(Showcase, WorldSpritesHudAndTextShareOneFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    testing_support::TempDir dir;
    EngineConfig config;
    config.contentDir = TEST_FIXTURES_DIR "/showcase";
    config.settingsDir = dir.path();
    Engine engine(config, withEngineTypes());
    RunOptions options;
    options.headless = true;
    addPlatformSystems(engine, options);
    engine.service<SpriteLibrary>().add(disc());
    engine.service<SpriteLibrary>().add(solid());
    ContentErrors errors;
    ASSERT_TRUE(engine.loadSceneNow("Showcase", &errors)) << toString(errors);
    for (int i = 0; i < 3; ++i) engine.runFrame(1.0f / 60.0f);

    auto* render = engine.findSystem<RenderSystem>();
    ASSERT_NE(render, nullptr);
    const auto png = dir.path() / "showcase.png";
    ASSERT_TRUE(render->saveScreenshot(png));
    if (const char* keep = std::getenv("SHOWCASE_PNG"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    const TexturePtr shot = loadTexture(png);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 1280);
    ASSERT_EQ(shot->height(), 720);

    // 72 pixels a unit, the camera at the origin: world (x, y) is pixel (640 + 72x, 360 - 72y).
    auto px = [](float x, float y) {
        return std::pair{static_cast<int>(640 + 72 * x), static_cast<int>(360 - 72 * y)};
    };
    auto [skyX, skyY] = px(-6, 2);
    expectNear(at(*shot, skyX, skyY), {0x3a, 0x2a, 0x5a}, "the sky is the camera's background");
    auto [sunX, sunY] = px(4, 2);
    expectNear(at(*shot, sunX, sunY), {0xf0, 0xa0, 0x40}, "the sun's middle");
    auto [groundX, groundY] = px(0, -4.5f);
    expectNear(at(*shot, groundX, groundY), {0x10, 0x10, 0x18}, "the ground");
    auto [headX, headY] = px(-2, -1.15f);
    expectNear(at(*shot, headX, headY), {0, 0, 0}, "the figure's head");

    // The HUD: the stamina fill (60 of 100) starts 40 pixels from the top left; past 60% of the
    // bar's 267 pixels only its dark back shows.
    expectNear(at(*shot, 50, 50), {0x40, 0xc0, 0xf0}, "stamina fill");
    EXPECT_LT(at(*shot, 40 + 240, 50).b, 0x80) << "the unfilled part of the bar";
    // The title's letters are light on the sky, with sky between them.
    int light = 0, sky = 0;
    for (int x = 340; x < 940; ++x) {
        const Rgb c = at(*shot, x, 65);
        if (c.r > 0xc0) ++light;
        if (std::abs(c.r - 0x3a) < 6) ++sky;
    }
    EXPECT_GT(light, 20) << "title text is drawn";
    EXPECT_GT(sky, 100) << "between its letters";

    // The flash on "UI" order 1000 covers the left button of the HUD on "UI" order 0.
    auto [flashX, flashY] = px(-7.5f, -3.8f);
    expectNear(at(*shot, flashX, flashY), {0xff, 0x20, 0x20}, "a world sprite above the HUD");
}
