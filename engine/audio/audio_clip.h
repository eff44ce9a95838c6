#pragma once
// A sound in memory: 16-bit PCM, mono or interleaved stereo, at its own sample rate. Clips are
// values shared through ClipPtr; the clip library holds them by name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// `samples` are interleaved when `channels` is 2. Throws std::invalid_argument for a sample
    /// rate below 1, a channel count other than 1 or 2, or a sample count that is not whole frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    /// Converts samples in [-1, 1] (values past that are clipped) to 16 bits, rounding to nearest.
    static AudioClip fromFloat(std::string name, int sampleRate, int channels, std::span<const float> samples);

    /// "Footsteps/0": the library name, or what the maker chose for a run-time clip.
    const std::string& name() const { return name_; }
    /// Frames per second.
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// Samples per channel.
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Length in seconds.
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
    /// Interleaved 16-bit samples, frameCount() x channels().
    const std::vector<std::int16_t>& samples() const { return samples_; }
    /// One sample as a value in [-1, 1]; 0 outside the clip.
    float sample(std::size_t frame, int channel = 0) const;
    /// The largest absolute sample as a value in [0, 1].
    float peak() const;

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
