/*
 * Caches up to two SDL textures per Texture id, a normal one and a mask, each made when first
 * asked for. get() stamps the entry with the frame and calls refresh() when the copy's version
 * differs from the texture's. sweep() frees entries by owner and age, so it needs the same frame
 * counter as get().
 */
#include "engine/render/gpu_textures.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

GpuTextures::~GpuTextures() {
    for (auto& [id, e] : entries_) {
        release(e.normal);
        release(e.mask);
    }
}

void GpuTextures::release(Copy& copy) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    // Also puts the version back to 0, so a copy whose re-creation fails is not taken for current.
    copy = {};
}

SDL_Texture* GpuTextures::get(const Texture& texture, bool mask, std::uint64_t frame) {
    auto [it, added] = entries_.try_emplace(texture.id());
    Entry& e = it->second;
    if (added) {
        e.owner = texture.weak_from_this();
        // A texture that no shared_ptr owns gives a pointer that is expired from the start;
        // `owned` records this, so sweep() drops such an entry by age alone.
        e.owned = !e.owner.expired();
    }
    e.lastUsed = frame;
    Copy& copy = mask ? e.mask : e.normal;
    if (copy.version != texture.version() && !refresh(copy, texture, mask)) return nullptr;
    return copy.texture;
}

bool GpuTextures::refresh(Copy& copy, const Texture& texture, bool mask) {
    if (!copy.texture || copy.width != texture.width() || copy.height != texture.height()) {
        release(copy);
        copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                         texture.height());
        if (!copy.texture) {
            log::once("texture-create:" + std::to_string(texture.id()), log::Level::Error,
                      "cannot make a renderer texture of '" + texture.name() + "' (" + std::to_string(texture.width()) +
                          "x" + std::to_string(texture.height()) + "): " + SDL_GetError());
            return false;
        }
        copy.width = texture.width();
        copy.height = texture.height();
        SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy.texture, SDL_ScaleModeNearest);
    }
    // A packed texture is unpacked into a buffer of the upload's own, so that it stays packed;
    // the mask is made in one, and the buffer goes with the upload: a page's worth kept between
    // uploads would be memory nobody uses.
    std::vector<std::uint32_t> scratch;
    const std::uint32_t* pixels = nullptr;
    if (mask || texture.packed()) {
        texture.copyPixels(scratch);
        // Alpha stays and the colour turns white: 0x80FF0000 becomes 0x80FFFFFF.
        if (mask)
            for (std::uint32_t& p : scratch) p = (p & 0xFF000000u) | 0x00FFFFFFu;
        pixels = scratch.data();
    } else {
        pixels = texture.pixels().data();
    }
    const bool uploaded = SDL_UpdateTexture(copy.texture, nullptr, pixels, texture.width() * 4) == 0;
    if (!uploaded) {
        log::once("texture-upload:" + std::to_string(texture.id()), log::Level::Error,
                  "cannot upload the texture '" + texture.name() + "': " + SDL_GetError());
        return false;
    }
    // Set only after a successful upload, so a failed one is tried again at the next get().
    copy.version = texture.version();
    ++uploads_;
    // Comes after the upload because `pixels` may point into the texture's own buffer.
    if (texture.packAfterUpload()) texture.pack();
    return true;
}

void GpuTextures::sweep(std::uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool gone = it->second.owned && it->second.owner.expired();
        // Adding to lastUsed avoids the unsigned wraparound that `frame - kIdleFrames` would give
        // in the first 600 frames. An entry last used at frame 100 goes at 701.
        if (gone || it->second.lastUsed + kIdleFrames < frame) {
            release(it->second.normal);
            release(it->second.mask);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
