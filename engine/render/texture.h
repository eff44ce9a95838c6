#pragma once
// A picture in memory: 32-bit ARGB pixels, row by row from the top. Game code may write pixels at
// run time (the procedural sky); the render system uploads a texture to the GPU before it is next
// drawn after a change. Textures are shared by sprites through std::shared_ptr.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    /// A w x h texture, every pixel transparent black. Sizes below 1 become 1.
    Texture(int width, int height, std::string name = {});
    /// A copy is a texture of its own (its own id), with the same pixels.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }

    /// 0xAARRGGBB. Writes outside the texture are ignored; reads there return 0.
    void setPixel(int x, int y, std::uint32_t argb);
    std::uint32_t pixel(int x, int y) const;
    /// All pixels, width x height, row by row from the top.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    /// For bulk writes; call apply() afterwards.
    std::vector<std::uint32_t>& mutablePixels() { return pixels_; }
    /// Marks the pixels as changed, so the next draw uploads them (setPixel does it too).
    void apply() { ++version_; }
    /// Increases with every change; the renderer compares it with what it uploaded.
    std::uint64_t version() const { return version_; }
    /// Unique among all textures of the process, never reused; the renderer keys its copies by it.
    std::uint64_t id() const { return id_; }

private:
    int width_;
    int height_;
    std::string name_;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t version_ = 1;
    std::uint64_t id_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
