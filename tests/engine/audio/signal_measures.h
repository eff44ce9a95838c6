#pragma once
// Measurements on rendered sound, for tests that judge a sound by what it is (how loud, how
// bright, which pitch) rather than by its exact samples, and a definition read from JSON text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_definition.h"
#include "engine/audio/synth.h"

namespace signal_test {

/// The one sound of `json` (a sound's definition); a mistake in it fails the test.
inline engine::synth::SoundDefinition sound(const std::string& json) {
    engine::ContentErrors errors;
    auto sounds =
        engine::synth::readSoundFile(nlohmann::json::parse(R"({ "sound": )" + json + "}"), "test.json", errors);
    EXPECT_TRUE(errors.empty()) << engine::toString(errors);
    return sounds.empty() ? engine::synth::SoundDefinition{} : sounds.front().sound;
}

/// The samples of `clip` (its first channel) as values in [-1, 1].
inline std::vector<float> samplesOf(const engine::AudioClip& clip) {
    std::vector<float> x(clip.frameCount());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = clip.sample(i);
    return x;
}

/// Index of the sample `seconds` in, clamped to the signal.
inline std::size_t at(const std::vector<float>& x, int rate, double seconds) {
    const double i = std::max(0.0, seconds) * rate;
    return i >= static_cast<double>(x.size()) ? x.size() : static_cast<std::size_t>(i);
}

/// Root mean square over [from, to) seconds (the whole signal by default).
inline double rms(const std::vector<float>& x, int rate = 1, double from = 0.0, double to = 1e300) {
    const std::size_t a = at(x, rate, from), b = at(x, rate, to);
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(x[i]) * x[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

/// The largest absolute sample in [from, to) seconds.
inline float peak(const std::vector<float>& x, int rate = 1, double from = 0.0, double to = 1e300) {
    float p = 0.0f;
    for (std::size_t i = at(x, rate, from), b = at(x, rate, to); i < b; ++i) p = std::max(p, std::abs(x[i]));
    return p;
}

/// Sign changes per second in [from, to): about twice the frequency of a tone, and a measure of
/// brightness for noise.
inline double zeroCrossingRate(const std::vector<float>& x, int rate, double from = 0.0, double to = 1e300) {
    const std::size_t a = at(x, rate, from), b = at(x, rate, to);
    if (b < a + 2) return 0.0;
    int changes = 0;
    for (std::size_t i = a + 1; i < b; ++i) changes += (x[i - 1] < 0.0f) != (x[i] < 0.0f);
    return changes * static_cast<double>(rate) / static_cast<double>(b - a);
}

/// The frequency of a roughly periodic signal around `seconds`, from the rising zero crossings in
/// a window of `span` seconds (interpolated between samples, so a few periods are enough).
inline double frequencyAround(const std::vector<float>& x, int rate, double seconds, double span = 0.04) {
    const std::size_t first = at(x, rate, seconds - span / 2);
    const std::size_t last = std::min(x.size() - 1, at(x, rate, seconds + span / 2));
    std::vector<double> crossings;
    for (std::size_t i = first; i < last; ++i)
        if (x[i] < 0.0f && x[i + 1] >= 0.0f) crossings.push_back(static_cast<double>(i) + x[i] / (x[i] - x[i + 1]));
    if (crossings.size() < 2) return 0.0;
    return static_cast<double>(crossings.size() - 1) * rate / (crossings.back() - crossings.front());
}

/// The spectral centroid in Hz over [from, to): the "centre of mass" of the power spectrum, the
/// measure of brightness that the ear follows best. Frames of 1024 samples (Hann window, half
/// overlap), each weighted by its power; 0 for silence.
inline double spectralCentroid(const std::vector<float>& x, int rate, double from = 0.0, double to = 1e300) {
    constexpr std::size_t kFrame = 1024;
    const std::size_t a = at(x, rate, from), b = at(x, rate, to);
    double weighted = 0.0, power = 0.0;
    for (std::size_t start = a; start < b; start += kFrame / 2) {
        std::vector<std::complex<double>> f(kFrame);
        for (std::size_t i = 0; i < kFrame; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (kFrame - 1));
            f[i] = start + i < b ? x[start + i] * w : 0.0;
        }
        // In-place radix-2 FFT.
        for (std::size_t i = 1, j = 0; i < kFrame; ++i) {
            std::size_t bit = kFrame >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(f[i], f[j]);
        }
        for (std::size_t len = 2; len <= kFrame; len <<= 1) {
            const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
            for (std::size_t i = 0; i < kFrame; i += len) {
                std::complex<double> w = 1.0;
                for (std::size_t k = 0; k < len / 2; ++k, w *= turn) {
                    const auto u = f[i + k], v = f[i + k + len / 2] * w;
                    f[i + k] = u + v;
                    f[i + k + len / 2] = u - v;
                }
            }
        }
        for (std::size_t k = 1; k < kFrame / 2; ++k) {
            const double p = std::norm(f[k]);
            weighted += p * static_cast<double>(k) * rate / kFrame;
            power += p;
        }
    }
    return power > 0.0 ? weighted / power : 0.0;
}

/// The largest step between neighbouring samples: what a click looks like.
inline float largestStep(const std::vector<float>& x) {
    float step = 0.0f;
    for (std::size_t i = 1; i < x.size(); ++i) step = std::max(step, std::abs(x[i] - x[i - 1]));
    return step;
}

}  // namespace signal_test
