// The art pipeline's costs: drawing every atlas of the game from nothing (the first start, or
// after an edit), reading them all back from the art cache, and what a level's load adds: reading
// the atlases its content names from the cache, the shared ones being held already.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/art/art_library.h"
#include "engine/art/scene_art.h"
#include "engine/core/engine.h"
#include "engine/platform/engine_types.h"
#include "engine/render/sprite_library.h"
#include "game/register.h"

namespace {

namespace fs = std::filesystem;

std::size_t spriteCount(const engine::art::ArtLibrary& library) {
    std::size_t n = 0;
    for (const auto& a : library.atlases()) n += a.sprites.size();
    return n;
}

void BM_ArtBuildFromNothing(benchmark::State& state) {
    std::size_t sprites = 0;
    for (auto _ : state) {
        engine::art::ArtLibrary library(GAME_CONTENT_DIR, {});
        engine::ContentErrors errors;
        if (!library.load(errors)) state.SkipWithError("the game's art has mistakes");
        sprites = spriteCount(library);
        benchmark::DoNotOptimize(sprites);
    }
    state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK(BM_ArtBuildFromNothing)->Unit(benchmark::kMillisecond);

// A cached start as the game makes it: read every atlas and put its sprites in a library.
void BM_ArtLoadFromCache(benchmark::State& state) {
    const fs::path cache = fs::temp_directory_path() / ("art-bench-cache-" + std::to_string(::getpid()));
    {
        engine::art::ArtLibrary warm(GAME_CONTENT_DIR, cache);
        engine::ContentErrors errors;
        warm.load(errors);
    }
    for (auto _ : state) {
        engine::art::ArtLibrary library(GAME_CONTENT_DIR, cache);
        engine::ContentErrors errors;
        library.load(errors);
        if (library.stats().built != 0) state.SkipWithError("the cache was not used");
        engine::SpriteLibrary sprites;
        library.addTo(sprites);
        benchmark::DoNotOptimize(sprites.size());
    }
    std::error_code ec;
    fs::remove_all(cache, ec);
}
BENCHMARK(BM_ArtLoadFromCache)->Unit(benchmark::kMillisecond);

// Level "0"'s own atlases read from a warm cache and put in the library, as its load does after
// the menu (the shared atlases stay); letting them go again is not timed.
void BM_LevelArtFromCache(benchmark::State& state) {
    const fs::path settings = fs::temp_directory_path() / ("art-bench-level-" + std::to_string(::getpid()));
    {
        engine::art::ArtLibrary warm(GAME_CONTENT_DIR, settings / "art-cache");
        engine::ContentErrors errors;
        warm.load(errors);
    }
    {
        engine::EngineConfig config;
        config.contentDir = GAME_CONTENT_DIR;
        config.settingsDir = settings;
        engine::Engine engine(config, engine::withEngineTypes(game::registerComponents));
        engine::ContentErrors errors;
        engine::loadSceneArt(engine, errors);
        engine::art::SceneArt& art = engine.service<engine::art::SceneArt>();
        const auto scene = engine.content().scene("0", errors);
        if (!scene) state.SkipWithError("level 0 does not compile");
        const auto level = scene ? art.atlasesFor(engine.content().needsOf(*scene)) : engine::art::SceneArt::Names{};
        for (auto _ : state) {
            art.hold(level);
            benchmark::DoNotOptimize(art.stats().sprites);
            state.PauseTiming();
            art.hold({});
            state.ResumeTiming();
        }
        art.hold(level);
        state.counters["atlases"] = static_cast<double>(level.size());
        state.counters["MB"] = static_cast<double>(art.stats().bytes) / (1 << 20);
        if (art.library().stats().built != 0) state.SkipWithError("the cache was not used");
    }
    std::error_code ec;
    fs::remove_all(settings, ec);
}
BENCHMARK(BM_LevelArtFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
