#pragma once
// Run-length coding of 32-bit pixels, for pictures that are mostly runs of one value (the art's
// silhouettes: clear, then solid). A token is a run (kRun | count, then the pixel) or literals
// (count, then that many pixels); every word is a native-endian 32-bit value. The art cache's
// files hold their pages so, and a packed texture (texture.h) keeps its pixels so in memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// The tokens of `pixels`, appended to `out`.
void encodeRuns(std::span<const std::uint32_t> pixels, std::vector<std::uint32_t>& out);

/// Decodes tokens from `bytes` (32-bit words at any alignment) until `out` is full; returns how
/// many bytes they took, or 0 when the bytes end first or a count overshoots `out` (damaged).
std::size_t decodeRuns(std::span<const std::byte> bytes, std::span<std::uint32_t> out);

}  // namespace engine
