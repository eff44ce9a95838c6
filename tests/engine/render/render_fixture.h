#pragma once
// Shared by the render tests: the fixture project, a headless render system, the fixture atlas in
// the sprite library, and reading the presented frame back through a screenshot.
//
// The atlas (tests/fixtures/render/images/atlas.png, 24 x 8) holds three 8 x 8 cells:
//   "atlas/quad"  quarters green (top left), blue (top right), red (bottom left), yellow
//   "atlas/dot"   transparent, with an opaque dark grey (64, 64, 64) square of 4 x 4 in the middle
//   "atlas/white" opaque white
// at 8 texels per world unit and pivoted in the middle, and "atlas/corner", the quad pivoted on
// its bottom left corner.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "engine/render/texture_loader.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_dir.h"

namespace render_test {

inline const char* kFixture = TEST_FIXTURES_DIR "/render";

inline testing_support::Scenario::Options fixtureOptions() {
    testing_support::Scenario::Options o;
    o.content = kFixture;
    o.gameComponents = false;
    return o;
}

/// A headless render system of `width` x `height` pixels, added to the engine.
inline engine::RenderSystem& addRenderer(engine::Engine& e, int width = 320, int height = 180) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::RenderOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    return static_cast<engine::RenderSystem&>(e.addSystem(std::make_unique<engine::RenderSystem>(e, options)));
}

/// Loads the fixture atlas and adds its three sprites to the engine's library.
inline engine::TexturePtr addAtlas(engine::Engine& e) {
    auto atlas = engine::loadTexture(std::string(kFixture) + "/images/atlas.png");
    if (!atlas) return nullptr;
    engine::addSprites(e.service<engine::SpriteLibrary>(), atlas,
                       {{"atlas/quad", {0, 0, 8, 8}, {0.5f, 0.5f}, 8.0f},
                        {"atlas/dot", {8, 0, 8, 8}, {0.5f, 0.5f}, 8.0f},
                        {"atlas/white", {16, 0, 8, 8}, {0.5f, 0.5f}, 8.0f},
                        {"atlas/corner", {0, 0, 8, 8}, {0.0f, 0.0f}, 8.0f}});
    return atlas;
}

/// The last presented frame, read back from a PNG written by saveScreenshot.
inline engine::TexturePtr shoot(engine::RenderSystem& render, const testing_support::TempDir& dir,
                                const std::string& name = "frame.png") {
    const auto file = dir.path() / name;
    if (!render.saveScreenshot(file)) return nullptr;
    return engine::loadTexture(file);
}

inline std::uint32_t argb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

/// Whether the pixel at (x, y) is (r, g, b) within `tolerance` per channel.
inline ::testing::AssertionResult pixelIs(const engine::Texture& frame, int x, int y, int r, int g, int b,
                                          int tolerance = 0) {
    const std::uint32_t p = frame.pixel(x, y);
    const int pr = static_cast<int>((p >> 16) & 0xFF), pg = static_cast<int>((p >> 8) & 0xFF),
              pb = static_cast<int>(p & 0xFF);
    if (std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << pr << ", " << pg << ", " << pb
                                         << "), expected (" << r << ", " << g << ", " << b << ") within " << tolerance;
}

}  // namespace render_test
