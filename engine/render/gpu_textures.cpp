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
    copy = {};
}

SDL_Texture* GpuTextures::get(const Texture& texture, bool mask, std::uint64_t frame) {
    Entry& e = entries_[texture.id()];
    e.lastUsed = frame;
    Copy& copy = mask ? e.mask : e.normal;
    if (copy.version != texture.version() && !refresh(copy, texture, mask)) return nullptr;
    return copy.texture;
}

bool GpuTextures::refresh(Copy& copy, const Texture& texture, bool mask) {
    if (!copy.texture || copy.width != texture.width() || copy.height != texture.height()) {
        release(copy);
        copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         texture.width(), texture.height());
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
    const std::uint32_t* pixels = texture.pixels().data();
    if (mask) {
        scratch_.resize(texture.pixels().size());
        for (std::size_t i = 0; i < scratch_.size(); ++i) scratch_[i] = (pixels[i] & 0xFF000000u) | 0x00FFFFFFu;
        pixels = scratch_.data();
    }
    if (SDL_UpdateTexture(copy.texture, nullptr, pixels, texture.width() * 4) != 0) {
        log::once("texture-upload:" + std::to_string(texture.id()), log::Level::Error,
                  "cannot upload the texture '" + texture.name() + "': " + SDL_GetError());
        return false;
    }
    copy.version = texture.version();
    ++uploads_;
    return true;
}

void GpuTextures::sweep(std::uint64_t frame) {
    if (frame < kIdleFrames) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + kIdleFrames < frame) {
            release(it->second.normal);
            release(it->second.mask);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
