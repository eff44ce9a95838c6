#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Texture::Texture(int width, int height, std::string name)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      name_(std::move(name)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u),
      id_(nextTextureId()) {}

Texture::Texture(const Texture& other)
    : width_(other.width_),
      height_(other.height_),
      name_(other.name_),
      pixels_(other.pixels_),
      id_(nextTextureId()) {}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    name_ = other.name_;
    pixels_ = other.pixels_;
    ++version_;  // same id, new pixels: the renderer must upload again
    return *this;
}

void Texture::setPixel(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = argb;
    ++version_;
}

std::uint32_t Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

}  // namespace engine
