/*
 * Holds a picture's pixels plain, run-length coded or both, and moves between the two forms on
 * demand. Reading unpacks but keeps the coding, so packing again costs no encoding; asking for
 * writable pixels drops it. The id tells textures apart and the version tells changes apart, so
 * each write must raise the version for the renderer to notice.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>

#include "engine/render/pixel_runs.h"

namespace engine {

namespace {
// Relaxed order is enough: the ids need only differ, and they order no other memory.
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// At least one pixel exists even for a 0 x 0 request, so an empty unpacked_ can only mean packed.
Texture::Texture(int width, int height, std::string name)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      name_(std::move(name)),
      unpacked_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u),
      id_(nextTextureId()) {}

Texture::Texture(const Texture& other)
    : std::enable_shared_from_this<Texture>(),
      width_(other.width_),
      height_(other.height_),
      name_(other.name_),
      unpacked_(other.unpacked_),
      runs_(other.runs_),
      packAfterUpload_(other.packAfterUpload_),
      id_(nextTextureId()) {}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    name_ = other.name_;
    unpacked_ = other.unpacked_;
    runs_ = other.runs_;
    packAfterUpload_ = other.packAfterUpload_;
    ++version_;  // same id, new pixels: the renderer must upload again
    return *this;
}

void Texture::copyPixels(std::vector<std::uint32_t>& out) const {
    if (!packed()) {
        out = unpacked_;
        return;
    }
    out.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    // Coded by this texture itself, so it is whole; a damaged coding would be a fault of ours,
    // and then the rest is left clear rather than read past the end.
    if (decodeRuns(std::as_bytes(std::span(runs_)), out) == 0) std::fill(out.begin(), out.end(), 0u);
}

const std::vector<std::uint32_t>& Texture::pixels() const {
    if (packed()) copyPixels(unpacked_);
    return unpacked_;
}

// The coding must go before the caller writes, or the next pack() would keep the old runs and lose
// the new pixels.
std::vector<std::uint32_t>& Texture::mutablePixels() {
    pixels();
    runs_.clear();
    runs_.shrink_to_fit();
    return unpacked_;
}

void Texture::pack() const {
    if (packed()) return;
    // Runs left from an earlier packing or adopted from elsewhere are used as they are.
    if (runs_.empty()) encodeRuns(unpacked_, runs_);
    runs_.shrink_to_fit();
    unpacked_.clear();
    unpacked_.shrink_to_fit();
}

void Texture::setPixel(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Rows follow one another without gaps: in a texture 4 wide, (1, 2) is element 2 * 4 + 1 = 9.
    mutablePixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        argb;
    ++version_;
}

std::uint32_t Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

}  // namespace engine
