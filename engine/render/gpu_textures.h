#pragma once
// The renderer's copies of textures: uploaded on first use and again whenever a texture's
// version changed, with point filtering (pixel art stays crisp). For the Flat material each
// texture also gets a white copy that keeps only its alpha; tinted by the vertex colour it fills
// the sprite's shape with one colour. Copies of textures that are gone, and copies not drawn for
// a while, are freed at the next sweep, so they do not hold GPU memory. A texture that asks for
// it (Texture::packAfterUpload) is packed once its copy is made: the renderer's copy is then the
// only whole one.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

class GpuTextures {
public:
    /// Frames a copy may go undrawn before it is freed.
    static constexpr std::uint64_t kIdleFrames = 600;

    /// `renderer` must outlive this cache.
    explicit GpuTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    /// The renderer's copy of `texture` (its white mask copy with `mask`), current with the
    /// texture's pixels; nullptr when the renderer refuses it (logged once per texture).
    SDL_Texture* get(const Texture& texture, bool mask, std::uint64_t frame);
    /// Frees the copies of textures that are gone and those unused since `frame - kIdleFrames`.
    void sweep(std::uint64_t frame);
    /// Pixel uploads so far (tests and statistics).
    std::uint64_t uploads() const { return uploads_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Copy {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;  ///< Texture version whose pixels it holds; 0 for none.
        int width = 0, height = 0;
    };
    struct Entry {
        Copy normal, mask;
        std::uint64_t lastUsed = 0;
        /// The texture, when a shared_ptr owns it: expired once it is gone.
        std::weak_ptr<const Texture> owner;
        bool owned = false;
    };

    bool refresh(Copy& copy, const Texture& texture, bool mask);
    static void release(Copy& copy);

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;  ///< By Texture::id().
    std::uint64_t uploads_ = 0;
};

}  // namespace engine
