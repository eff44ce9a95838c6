// Physics cost: N dynamic 1 x 1 boxes in ten rows dropped onto a wide static ground, over the
// first three seconds (150 steps of 1/50 s: the fall, the landing, the piles settling).
//
//   build/bin/engine_bench --benchmark_filter=Physics
//
// BM_PhysicsStep steps the world directly ("per_step" is the cost of one step); BM_PhysicsFrame
// runs whole engine frames of 1/60 s with the PhysicsSystem added ("per_frame"); BM_PhysicsRayCast
// is one ray cast over the settled piles, including the transform check every query makes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/engine_types.h"

namespace {

constexpr int kRows = 10;
constexpr float kSpacing = 1.5f;
constexpr int kSteps = 150;
constexpr int kFrames = 180;  // the same three seconds at 60 frames per second

class Pile {
public:
    explicit Pile(int bodies) : settings_(std::filesystem::temp_directory_path() / "duskglyph-bench-physics") {
        engine::EngineConfig config;
        config.contentDir = GAME_CONTENT_DIR;
        config.settingsDir = settings_;
        engine_ = std::make_unique<engine::Engine>(config, engine::withEngineTypes());
        engine_->addSystem(std::make_unique<engine::PhysicsSystem>(*engine_));

        const int columns = (bodies + kRows - 1) / kRows;
        const float width = static_cast<float>(columns) * kSpacing + 10.0f;
        engine::GameObject& ground = engine_->world().createObject("Ground", nullptr, false);
        ground.transform().setPosition({width * 0.5f - 5.0f, -0.5f, 0});
        ground.addComponent<engine::BoxCollider2D>().setSize({width, 1});
        ground.setActive(true);
        for (int i = 0; i < bodies; ++i) {
            engine::GameObject& box = engine_->world().createObject("Box", nullptr, false);
            const float x = static_cast<float>(i / kRows) * kSpacing;
            const float y = 2.0f + static_cast<float>(i % kRows) * kSpacing;
            box.transform().setPosition({x, y, 0});
            box.addComponent<engine::Rigidbody2D>();
            box.addComponent<engine::BoxCollider2D>();
            box.setActive(true);
        }
    }
    ~Pile() {
        engine_.reset();
        std::filesystem::remove_all(settings_);
    }

    engine::Engine& engine() { return *engine_; }
    engine::PhysicsWorld& physics() { return engine_->service<engine::PhysicsWorld>(); }

private:
    std::filesystem::path settings_;
    std::unique_ptr<engine::Engine> engine_;
};

/// Seconds per unit, shown by the library in its time unit.
benchmark::Counter perUnit(double units) {
    return benchmark::Counter(units, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PhysicsStep(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto pile = std::make_unique<Pile>(n);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) pile->physics().step(1.0f / 50.0f);
        state.PauseTiming();
        pile.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] = perUnit(static_cast<double>(state.iterations()) * kSteps);
}

void BM_PhysicsFrame(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto pile = std::make_unique<Pile>(n);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) pile->engine().runFrame(1.0f / 60.0f);
        state.PauseTiming();
        pile.reset();
        state.ResumeTiming();
    }
    state.counters["per_frame"] = perUnit(static_cast<double>(state.iterations()) * kFrames);
}

void BM_PhysicsRayCast(benchmark::State& state) {
    Pile pile(static_cast<int>(state.range(0)));
    for (int i = 0; i < kSteps; ++i) pile.physics().step(1.0f / 50.0f);
    float x = 0.0f;
    for (auto _ : state) {
        auto hit = pile.physics().rayCast({x, 30}, {0, -1}, 40);
        benchmark::DoNotOptimize(hit);
        x = x > 20.0f ? 0.0f : x + 0.37f;
    }
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsFrame)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsRayCast)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
