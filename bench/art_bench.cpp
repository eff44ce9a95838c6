// The art pipeline's two costs at start-up: drawing every atlas of the game from nothing (the
// first start, or after an edit), and reading them back from the art cache (every other start).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/art/art_library.h"
#include "engine/render/sprite_library.h"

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

}  // namespace
