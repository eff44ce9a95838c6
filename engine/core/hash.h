#pragma once
// FNV-1a 64: the checksum and key hash of the on-disk caches and the world's state hash. Not for
// security; only to notice a damaged file, to tell definitions apart and to compare two runs.

#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr std::uint64_t kFnv1aSeed = 14695981039346656037ull;

/// FNV-1a 64 of `size` bytes, continuing from `h` (so that pieces hash as one run).
inline std::uint64_t fnv1a64(const void* data, std::size_t size, std::uint64_t h = kFnv1aSeed) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine
