// The rewind's costs: 50 registered enemies (a sprite each, eight sprites among them, and rows of
// HP and defence icons) recorded for 600 frames, about the most a history holds, and those 600
// frames played back. Reported per object and frame, with the bytes the history then holds; a
// world that does not record gives the frames' own cost to subtract.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/engine_types.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/register.h"
#include "game/rewind/rewind_controller.h"

namespace {

constexpr int kObjects = 50;
constexpr int kFrames = 600;
// 64 frames a second, a binary fraction: 600 frames sum to exactly 9.375 s, inside the 10 s the
// history keeps (at 60 the float sum of 600 frames passes 10 and the history starts over).
constexpr float kDt = 1.0f / 64.0f;

struct RewindWorld {
    std::unique_ptr<engine::Engine> engine;
    game::RewindController* recorder = nullptr;

    explicit RewindWorld(bool record) {
        engine::EngineConfig config;
        config.contentDir = GAME_CONTENT_DIR;
        engine = std::make_unique<engine::Engine>(config, engine::withEngineTypes(game::registerComponents));
        engine::World& world = engine->world();
        recorder = &world.createObject("Rewind").addComponent<game::RewindController>();
        recorder->isRecord = record;
        std::vector<engine::SpritePtr> sprites;
        for (int i = 0; i < 8; ++i)
            sprites.push_back(
                engine::makeSprite(nullptr, {0, 0, 16, 16}, {0.5f, 0.0f}, 16.0f, "frame" + std::to_string(i)));
        for (int i = 0; i < kObjects; ++i) {
            engine::GameObject& enemy = world.createObject("Melee (" + std::to_string(i) + ")");
            enemy.transform().setPosition({static_cast<float>(i), 0, 0});
            enemy.addComponent<engine::SpriteRenderer>().sprite = sprites[static_cast<std::size_t>(i % 8)];
            engine::GameObject& hpRow = world.createObject("HPPanel", &enemy.transform());
            engine::GameObject& defRow = world.createObject("DefPanel", &enemy.transform());
            for (int k = 0; k < 5; ++k) world.createObject("Icon", &hpRow.transform());
            for (int k = 0; k < 2; ++k) world.createObject("Icon", &defRow.transform());
            auto& health = world.createObject("Hit", &enemy.transform()).addComponent<game::EnemyHPManager>();
            health.HPPanel = hpRow;
            health.DefPanel = defRow;
            health.setEnabled(false);  // its rows stay as built: only the recorder works
            recorder->Add(enemy, 2);
        }
        engine->runFrame(kDt);  // starts, and the recorder's first snapshot
    }

    void run(int frames) {
        for (int f = 0; f < frames; ++f) engine->runFrame(kDt);
    }
    /// Moves every enemy and turns its sprite, as a fight does between two frames.
    void stir(int frame) {
        for (game::RecordObject& r : recorder->objs) {
            engine::GameObject& enemy = *r.obj.get();
            enemy.transform().translate({0.01f, (frame % 2) ? 0.01f : -0.01f, 0});
            enemy.getComponent<engine::SpriteRenderer>()->flipX = frame % 30 < 15;
        }
    }
};

void perObjectFrame(benchmark::State& state) {
    state.counters["s_per_object_frame"] =
        benchmark::Counter(static_cast<double>(kObjects) * (kFrames - 1),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void recordFrames(benchmark::State& state, bool record) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RewindWorld w(record);
        state.ResumeTiming();
        // The frame that started the recorder took the first snapshot.
        for (int f = 1; f < kFrames; ++f) {
            w.stir(f);
            w.engine->runFrame(kDt);
        }
        state.PauseTiming();
        bytes = w.recorder->historyBytes();
        const bool missed = record && w.recorder->objs.front().getCount() != kFrames;
        w.engine.reset();
        if (missed) {
            state.SkipWithError("not every frame recorded");
            break;
        }
        state.ResumeTiming();
    }
    perObjectFrame(state);
    state.counters["history_bytes"] = static_cast<double>(bytes);
    state.counters["snapshot_bytes"] = static_cast<double>(sizeof(game::EventRecord));
}

void BM_RewindRecord(benchmark::State& state) { recordFrames(state, true); }
BENCHMARK(BM_RewindRecord)->Unit(benchmark::kMillisecond);

void BM_RewindFramesWithoutRecording(benchmark::State& state) { recordFrames(state, false); }
BENCHMARK(BM_RewindFramesWithoutRecording)->Unit(benchmark::kMillisecond);

void BM_RewindPlayback(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RewindWorld w(true);
        for (int f = 1; f < kFrames; ++f) {
            w.stir(f);
            w.engine->runFrame(kDt);
        }
        w.recorder->StartRewind();
        state.ResumeTiming();
        int frames = 0;
        while (game::RewindController::IsRewind() && frames < 2 * kFrames) {
            w.engine->runFrame(kDt);
            ++frames;
        }
        state.PauseTiming();
        w.engine.reset();
        game::RewindController::_isRewind = false;
        if (frames < kFrames) {
            state.SkipWithError("the playback ended early");
            break;
        }
        state.ResumeTiming();
    }
    perObjectFrame(state);
}
BENCHMARK(BM_RewindPlayback)->Unit(benchmark::kMillisecond);

}  // namespace
