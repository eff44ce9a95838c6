/*
 * Checks, converts and reads 16-bit samples. The constructor enforces the clip's rules and
 * fromFloat() ends in it too, so the accessors can divide by the channel count and the rate
 * without checking them.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {
constexpr float kFullScale = 32767.0f;
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    if (sampleRate_ < 1) throw std::invalid_argument("a clip needs a sample rate of at least 1 Hz");
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("a clip is mono or stereo");
    // Relies on the channel check above: 0 channels would make this a division by zero.
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("a stereo clip needs an even number of samples");
}

AudioClip AudioClip::fromFloat(std::string name, int sampleRate, int channels, std::span<const float> samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // NaN would survive clamp; a broken sample becomes silence rather than a full-scale click.
        const float x = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
        // 1.0 becomes 32767 and -1.0 becomes -32767, both in range; 0.5 gives 16383.5, which
        // rounds to 16384.
        pcm[i] = static_cast<std::int16_t>(std::lround(x * kFullScale));
    }
    return AudioClip(std::move(name), sampleRate, channels, std::move(pcm));
}

float AudioClip::sample(std::size_t frame, int channel) const {
    if (channel < 0 || channel >= channels_ || frame >= frameCount()) return 0.0f;
    return static_cast<float>(
               samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)]) /
           kFullScale;
}

float AudioClip::peak() const {
    int most = 0;
    // Widened to int first, because 32768, the size of the lowest sample, does not fit in 16 bits;
    // the min() below brings that case back to 1. An empty clip gives 0.
    for (std::int16_t s : samples_) most = std::max(most, std::abs(static_cast<int>(s)));
    return std::min(1.0f, static_cast<float>(most) / kFullScale);
}

}  // namespace engine
