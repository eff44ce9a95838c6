// What a browser pays for shipping its sounds as ADPCM: decoding a music loop as it is first
// played, against reading 16-bit samples as they are. The encoder runs at build time only.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/ima_adpcm.h"

namespace {

// Thirty seconds of mono music at the game's music rate: a chord under a slow swell.
std::vector<std::int16_t> musicLoop() {
    constexpr int kRate = 32000;
    std::vector<std::int16_t> s(static_cast<std::size_t>(30 * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = 0.4 * std::sin(2 * std::numbers::pi * 220.0 * t) +
                         0.2 * std::sin(2 * std::numbers::pi * 330.0 * t) * std::sin(0.5 * t) +
                         0.1 * std::sin(2 * std::numbers::pi * 1760.0 * t);
        s[i] = static_cast<std::int16_t>(std::lround(v * 32767));
    }
    return s;
}

void BM_AdpcmDecodeMusicLoop(benchmark::State& state) {
    const auto samples = musicLoop();
    const auto bytes = engine::encodeAdpcm(samples, 1);
    for (auto _ : state) {
        auto decoded = engine::decodeAdpcm(bytes, samples.size(), 1);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * samples.size() * sizeof(std::int16_t)));
}
BENCHMARK(BM_AdpcmDecodeMusicLoop)->Unit(benchmark::kMillisecond);

void BM_AdpcmEncodeMusicLoop(benchmark::State& state) {
    const auto samples = musicLoop();
    for (auto _ : state) {
        auto bytes = engine::encodeAdpcm(samples, 1);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_AdpcmEncodeMusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace
