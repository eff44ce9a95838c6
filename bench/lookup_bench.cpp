// Lookups that should not grow with the world: finding a component by type among N objects of
// other types, and a ray or box cast among N bodies of which only a few were moved by code.
//
//   build/bin/engine_bench --benchmark_filter=Lookup
//
// BM_LookupFindObjectOfType finds the one Target, made after N objects carrying other
// components; BM_LookupFindObjectOfBaseType finds it through its base class;
// BM_LookupFindObjectsOfType collects ten of them. BM_LookupRayCast and BM_LookupBoxCast move
// the same three of N resting boxes by code before every cast, so each cast has a little to bring
// up to date; the casts themselves aim at the same few boxes whatever N is.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/engine_types.h"

namespace {

class Filler : public engine::Component {
public:
    int value = 0;
};

class TargetBase : public engine::Component {
public:
    int hits = 0;
};

class Target : public TargetBase {};

/// An engine of the game's content with nothing in its world, and its settings folder.
class Bench {
public:
    explicit Bench(const char* name) : settings_(std::filesystem::temp_directory_path() / name) {
        engine::EngineConfig config;
        config.contentDir = GAME_CONTENT_DIR;
        config.settingsDir = settings_;
        engine_ = std::make_unique<engine::Engine>(config, engine::withEngineTypes());
    }
    ~Bench() {
        engine_.reset();
        std::filesystem::remove_all(settings_);
    }
    engine::Engine& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }

private:
    std::filesystem::path settings_;
    std::unique_ptr<engine::Engine> engine_;
};

/// N objects with a Filler each (every tenth one also inactive), then `targets` Targets.
void fill(engine::World& world, int others, int targets) {
    for (int i = 0; i < others; ++i) {
        engine::GameObject& go = world.createObject("Other");
        go.addComponent<Filler>();
        if (i % 10 == 0) go.setActive(false);
    }
    for (int i = 0; i < targets; ++i) world.createObject("Target").addComponent<Target>();
}

void BM_LookupFindObjectOfType(benchmark::State& state) {
    Bench bench("duskglyph-bench-lookup-find");
    fill(bench.world(), static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        Target* t = bench.world().findObjectOfType<Target>();
        benchmark::DoNotOptimize(t);
    }
}

void BM_LookupFindObjectOfBaseType(benchmark::State& state) {
    Bench bench("duskglyph-bench-lookup-base");
    fill(bench.world(), static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        TargetBase* t = bench.world().findObjectOfType<TargetBase>();
        benchmark::DoNotOptimize(t);
    }
}

void BM_LookupFindObjectsOfType(benchmark::State& state) {
    Bench bench("duskglyph-bench-lookup-all");
    fill(bench.world(), static_cast<int>(state.range(0)), 10);
    for (auto _ : state) {
        auto all = bench.world().findObjectsOfType<Target>();
        benchmark::DoNotOptimize(all.data());
    }
}

constexpr int kMovedPerCast = 3;

/// N dynamic 1 x 1 boxes on a grid (one unit apart, 50 to a row) that are never stepped, so
/// they rest where they were put; the casts aim at the row of y = 0 near the origin.
class Boxes {
public:
    explicit Boxes(int count) : bench_("duskglyph-bench-lookup-casts") {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& box = bench_.world().createObject("Box", nullptr, false);
            box.transform().setPosition({static_cast<float>(i % 50) * 2.0f, static_cast<float>(i / 50) * 2.0f, 0});
            box.addComponent<engine::Rigidbody2D>();
            box.addComponent<engine::BoxCollider2D>();
            box.setActive(true);
            transforms_.push_back(&box.transform());
        }
        physics().syncTransforms();
    }
    engine::PhysicsWorld& physics() { return bench_.engine().service<engine::PhysicsWorld>(); }

    /// Nudges the same few boxes (the first, one in the middle and the last) back and forth by a
    /// hundredth of a unit, as a level's few moving things move every frame among the still ones.
    void moveSome() {
        const float dx = (++moves_ % 2 == 0) ? 0.01f : -0.01f;
        for (int k = 0; k < kMovedPerCast; ++k) {
            engine::Transform& t =
                *transforms_[(transforms_.size() - 1) * static_cast<std::size_t>(k) / (kMovedPerCast - 1)];
            t.setPosition(t.position() + engine::Vec3{dx, 0, 0});
        }
    }

private:
    Bench bench_;
    std::vector<engine::Transform*> transforms_;
    unsigned moves_ = 0;
};

void BM_LookupRayCast(benchmark::State& state) {
    Boxes boxes(static_cast<int>(state.range(0)));
    float x = 0.0f;
    for (auto _ : state) {
        boxes.moveSome();
        auto hit = boxes.physics().rayCast({x, -5}, {0, 1}, 4.6f);
        benchmark::DoNotOptimize(hit);
        x = x > 20.0f ? 0.0f : x + 0.37f;
    }
}

void BM_LookupBoxCast(benchmark::State& state) {
    Boxes boxes(static_cast<int>(state.range(0)));
    float x = 0.0f;
    for (auto _ : state) {
        boxes.moveSome();
        auto hit = boxes.physics().boxCast({x, -5}, {0.8f, 0.8f}, 0.0f, {0, 1}, 4.2f);
        benchmark::DoNotOptimize(hit);
        x = x > 20.0f ? 0.0f : x + 0.37f;
    }
}

}  // namespace

BENCHMARK(BM_LookupFindObjectOfType)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LookupFindObjectOfBaseType)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LookupFindObjectsOfType)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LookupRayCast)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupBoxCast)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
