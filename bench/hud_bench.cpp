// Per-frame cost of the HUD: collecting a canvas's items, and routing a tap through it.
//
//   build/bin/engine_bench --benchmark_filter=Hud
// N elements, each an image with a button (every fourth with a text too), in rows under panels.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/hud/canvas.h"
#include "engine/hud/hud_button.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_rect.h"
#include "engine/hud/hud_system.h"
#include "engine/hud/hud_text.h"
#include "engine/platform/engine_types.h"

namespace {

// Members are built in this order: settings first because the lambda that fills the engine's
// config reads it, then the engine, then hud, which the constructor body sets.
struct HudBench {
    std::filesystem::path settings = std::filesystem::temp_directory_path() / "duskglyph-bench-hud";
    engine::Engine engine{[this] {
                              engine::EngineConfig config;
                              config.contentDir = GAME_CONTENT_DIR;
                              config.settingsDir = settings;
                              return config;
                          }(),
                          engine::withEngineTypes()};
    engine::HudSystem* hud = nullptr;

    explicit HudBench(int elements) {
        // The engine owns the system; hud is only a typed view of it and must not be used after
        // the engine is gone.
        hud = static_cast<engine::HudSystem*>(&engine.addSystem(std::make_unique<engine::HudSystem>(engine)));
        auto& root = engine.world().createObject("HUD");
        root.addComponent<engine::Canvas>();
        engine::GameObject* panel = nullptr;
        for (int i = 0; i < elements; ++i) {
            // True at i = 0, so panel is set before the first element needs a parent. 60 elements
            // make 6 panels, 300 make 30.
            if (i % 10 == 0) {
                panel = &engine.world().createObject("Panel", &root.transform());
                auto& r = panel->addComponent<engine::HudRect>();
                r.anchorMin = {0, 0};
                r.anchorMax = {1, 1};
                r.size = {0, 0};
            }
            auto& go = engine.world().createObject("Element", &panel->transform());
            auto& r = go.addComponent<engine::HudRect>();
            r.anchorMin = r.anchorMax = {0, 0};
            r.pivot = {0, 0};
            // Ten to a row, in steps of 180 by 90: element 23 is in column 3 of row 2, at (560,
            // 200). The steps exceed the 160 x 80 size, so no two elements overlap and a tap can
            // land on one button only.
            r.anchoredPosition = {static_cast<float>(20 + (i % 10) * 180), static_cast<float>(20 + (i / 10) * 90)};
            r.size = {160, 80};
            go.addComponent<engine::HudImage>();
            go.addComponent<engine::HudButton>();
            if (i % 4 == 0) go.addComponent<engine::HudText>().text = "Item " + std::to_string(i);
        }
    }
    ~HudBench() { std::filesystem::remove_all(settings); }
};

void BM_HudCollect(benchmark::State& state) {
    HudBench b(static_cast<int>(state.range(0)));
    engine::DrawList list;
    b.hud->collect(list);  // renders the texts, once
    for (auto _ : state) {
        // Without this the items of every iteration would pile up, and the "items" counter below
        // would not be one frame's count.
        list.clear();
        b.hud->collect(list);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = static_cast<double>(list.items().size());
}

void BM_HudTap(benchmark::State& state) {
    HudBench b(static_cast<int>(state.range(0)));
    engine::Input& input = b.engine.input();
    // Element 0 spans x 20 to 180 and y 20 to 100, so its centre is (100, 60); the subtraction
    // flips y between the layout's direction and the pointer's. Changing the grid's origin or size
    // moves this point too.
    const engine::Vec2 at{100, 1080 - 60};  // on the first element
    for (auto _ : state) {
        input.beginFrame();
        // Down and Up of the same pointer at the same place in one frame make every iteration a
        // whole tap.
        input.addPointerEvent({engine::PointerEvent::Kind::Down, 0, at});
        input.addPointerEvent({engine::PointerEvent::Kind::Up, 0, at});
        b.hud->input(b.engine);
    }
}

}  // namespace

BENCHMARK(BM_HudCollect)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudTap)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);
