// Frame cost of the engine core: N objects, each with a component that updates every frame and
// runs a sequence that waits one frame at a time.
//
//   build/bin/engine_bench --benchmark_filter=Frame
// The "ns_per_object" counter is the frame's cost divided by the number of objects.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/platform/engine_types.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    int ticks = 0;
    void start() override { startSequence(counting(), "counting"); }
    void update() override { angle += 90.0f * time().deltaTime(); }
    engine::Sequence counting() {
        for (;;) {
            ++ticks;
            co_await engine::nextFrame();
        }
    }
};

void BM_Frame(benchmark::State& state) {
    const auto settings = std::filesystem::temp_directory_path() / "duskglyph-bench-settings";
    engine::EngineConfig config;
    config.contentDir = GAME_CONTENT_DIR;
    config.settingsDir = settings;
    engine::Engine engine(config, engine::withEngineTypes());
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.world().createObject("Spinner").addComponent<Spinner>();
    engine.runFrame(1.0f / 60.0f);  // Start runs here, once

    for (auto _ : state) engine.runFrame(1.0f / 60.0f);

    // Seconds per (frame x object), shown by the library in ns.
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(settings);
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
