#pragma once
// IMA ADPCM: 16-bit samples as 4-bit steps, a quarter of the size. The game's own sounds are made
// by the synthesizer, and the music is most of their bytes; a browser build ships them already
// made, and at 4 bits they download in a quarter of the time while still sounding the same over a
// phone's speaker (the error follows the signal's own level, about 30 dB under it for music).
//
// The layout is this engine's own, in independent blocks so that an error never runs on past one
// block: each block holds up to kAdpcmBlockFrames frames; for each channel in turn its header (the
// block's first sample, 16 bits little-endian, then the step index, then a zero byte) and the steps
// of its other frames, two to a byte, the earlier in the low nibble.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

inline constexpr std::size_t kAdpcmBlockFrames = 2048;

/// The encoded size of `frames` frames of `channels` channels.
std::size_t adpcmEncodedSize(std::size_t frames, int channels);

/// Encodes interleaved samples (`channels` 1 or 2, whole frames).
std::vector<std::uint8_t> encodeAdpcm(std::span<const std::int16_t> samples, int channels);

/// Decodes `frames` frames of `channels` channels back to interleaved samples; nothing when the
/// bytes are not that many frames' worth or a header is damaged (a step index past the table, or
/// its pad byte set).
std::optional<std::vector<std::int16_t>> decodeAdpcm(std::span<const std::uint8_t> bytes, std::size_t frames,
                                                     int channels);

}  // namespace engine
