// Cost of drawing a frame of N world sprites headless, on the offscreen driver's software
// renderer: collecting, culling, sorting, batching and rasterising, plus the copy to the window.
//
//   build/bin/engine_bench --benchmark_filter=Render
// Sprites use four textures, one per sorting order, so a frame takes four draw calls; a fifth of
// them lie outside the view and are culled; each is turned by its own angle. With "pixels" 36 a
// sprite covers about 1,300 pixels and the software rasteriser dominates; with "pixels" 2 the
// frame is nearly all submission (collecting, culling, sorting, batching, triangle set-up).
// Counters: "draw_calls" per frame, "submitted" items per frame, and "ns_per_sprite", the
// frame's cost divided by N.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace {

void BM_RenderSprites(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto settings = std::filesystem::temp_directory_path() / "duskglyph-bench-render-settings";
    engine::EngineConfig config;
    config.contentDir = GAME_CONTENT_DIR;
    config.settingsDir = settings;
    engine::Engine engine(config, engine::withEngineTypes());
    engine::RenderOptions options;
    options.headless = true;
    auto& render =
        static_cast<engine::RenderSystem&>(engine.addSystem(std::make_unique<engine::RenderSystem>(engine, options)));
    if (!render.ready()) {
        state.SkipWithError("no renderer");
        return;
    }
    engine.world().createObject("Camera").addComponent<engine::Camera>().size = 5;

    std::vector<engine::SpritePtr> sprites;
    for (int t = 0; t < 4; ++t) {
        auto texture = std::make_shared<engine::Texture>(16, 16);
        for (auto& p : texture->mutablePixels()) p = 0xFF000000u | (0x3F3F3Fu * static_cast<std::uint32_t>(t + 1));
        texture->apply();
        // 72 screen pixels per world unit at 720 lines and size 5.
        const float pixelsPerUnit = 16.0f * 72.0f / static_cast<float>(state.range(1));
        sprites.push_back(engine::makeSprite(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, pixelsPerUnit));
    }
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& go = engine.world().createObject("Sprite");
        // A grid that spans a quarter more than the 17.8 x 10 units in view.
        const float x = -11.1f + 22.2f * static_cast<float>(i % 100) / 100.0f;
        const float y = -5.0f + 10.0f * static_cast<float>((i / 100) % 50) / 50.0f;
        go.transform().setPosition({x, y, 0});
        go.transform().setLocalRotation(static_cast<float>(i % 360));
        auto& r = go.addComponent<engine::SpriteRenderer>();
        r.sprite = sprites[static_cast<std::size_t>(i % 4)];
        r.sortingOrder = i % 4;
        r.color = {1, 1, 1, 0.8f};
    }
    engine.runFrame(1.0f / 60.0f);  // uploads the textures

    for (auto _ : state) engine.runFrame(1.0f / 60.0f);

    state.counters["draw_calls"] = render.drawCalls();
    state.counters["submitted"] = static_cast<double>(render.lastFrame().items().size());
    state.counters["ns_per_sprite"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(settings);
}

}  // namespace

BENCHMARK(BM_RenderSprites)
    ->ArgNames({"sprites", "pixels"})
    ->Args({1000, 36})
    ->Args({10000, 36})
    ->Args({1000, 2})
    ->Args({10000, 2})
    ->Unit(benchmark::kMicrosecond);
