#pragma once
// A picture in memory: 32-bit ARGB pixels, row by row from the top. Game code may write pixels at
// run time (the procedural sky); the render system uploads a texture to the GPU before it is next
// drawn after a change. Textures are shared by sprites through std::shared_ptr.
//
// A texture that nothing writes after it is made (an art page) may be packed once the renderer
// has its copy: its pixels are then held run-length coded (pixel_runs.h), about a tenth of the
// memory for the art's pages, and unpacked again only when something reads them. Packing changes
// how the pixels are held, never what they are, so it is allowed on a const texture; a packed
// texture must not be read from several threads at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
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
    /// All pixels, width x height, row by row from the top. A packed texture is unpacked first
    /// (and stays so until it is packed again); the reference lasts until the next pack().
    const std::vector<std::uint32_t>& pixels() const;
    /// Puts the pixels in `out` (width x height), without unpacking the texture itself.
    void copyPixels(std::vector<std::uint32_t>& out) const;
    /// For bulk writes; call apply() afterwards. Unpacks the texture and forgets its packing.
    std::vector<std::uint32_t>& mutablePixels();

    /// Whether the renderer packs the texture once it has uploaded it: for textures nothing
    /// writes after they are made. Off by default.
    void setPackAfterUpload(bool on) { packAfterUpload_ = on; }
    bool packAfterUpload() const { return packAfterUpload_; }
    /// Frees the unpacked pixels and keeps them run-length coded (coded now if they are not yet).
    void pack() const;
    /// Whether the pixels are held only packed at the moment.
    bool packed() const { return unpacked_.empty(); }
    /// Gives the texture the run-length coding of its pixels made elsewhere (the art cache's file
    /// holds the pages so), which pack() then keeps instead of coding them again. `runs` must
    /// code exactly the current pixels; the texture keeps its unpacked pixels until pack().
    void adoptRuns(std::vector<std::uint32_t> runs) { runs_ = std::move(runs); }
    /// Bytes the pixels take now: unpacked, packed, or both while a packed texture is read.
    std::size_t pixelBytes() const { return (unpacked_.size() + runs_.size()) * sizeof(std::uint32_t); }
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
    // The pixels unpacked (empty while packed), and their run-length coding (empty until packed
    // or adopted; dropped by writes). At least one of the two holds them.
    mutable std::vector<std::uint32_t> unpacked_;
    mutable std::vector<std::uint32_t> runs_;
    bool packAfterUpload_ = false;
    std::uint64_t version_ = 1;
    std::uint64_t id_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
