// The renderer's copies of textures on SDL's software renderer: a texture that asks for it is
// packed once uploaded and still gives its hit-flash mask, and copies of textures that are gone
// are freed at the next sweep rather than after the idle time.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/render/gpu_textures.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// A software renderer drawing into a surface of its own, to read back what a copy holds.
class SoftwareTarget : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        gpu_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    /// The copy drawn over a black target, one texel per pixel; returns the target's pixel (x, y).
    std::uint32_t drawnAt(SDL_Texture* copy, int x, int y) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        int w = 0, h = 0;
        SDL_QueryTexture(copy, nullptr, nullptr, &w, &h);
        const SDL_Rect dst{0, 0, w, h};
        SDL_RenderCopy(renderer_, copy, nullptr, &dst);
        SDL_RenderPresent(renderer_);
        return static_cast<const std::uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    }
    GpuTextures& gpu() {
        if (!gpu_) gpu_ = std::make_unique<GpuTextures>(renderer_);
        return *gpu_;
    }

    static constexpr int kSize = 16;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<GpuTextures> gpu_;
};

}  // namespace

TEST_F(SoftwareTarget, APageThatAsksIsPackedOnceUploadedAndItsFlashKeepsItsShape) {
    // Clear, except an opaque red texel at (1, 0) and a half-clear blue one at (2, 1).
    auto page = std::make_shared<Texture>(4, 2, "page");
    page->setPixel(1, 0, 0xFFFF0000u);
    page->setPixel(2, 1, 0x800000FFu);
    page->setPackAfterUpload(true);
    auto plain = std::make_shared<Texture>(4, 2, "plain");

    SDL_Texture* normal = gpu().get(*page, false, 1);
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(page->packed()) << "the renderer's copy is the whole one now";
    ASSERT_NE(gpu().get(*plain, false, 1), nullptr);
    EXPECT_FALSE(plain->packed()) << "only textures that ask are packed";
    EXPECT_EQ(drawnAt(normal, 1, 0), 0xFFFF0000u);

    // The mask comes later (the first hit flash) from the packed pixels, and leaves them packed.
    SDL_Texture* mask = gpu().get(*page, true, 2);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(page->packed());
    EXPECT_EQ(drawnAt(mask, 1, 0), 0xFFFFFFFFu) << "opaque texels are white";
    EXPECT_EQ(drawnAt(mask, 0, 0), 0xFF000000u) << "clear texels stay clear";
    const std::uint32_t half = drawnAt(mask, 2, 1);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0x80, 2) << "half-clear texels are half white";
    EXPECT_EQ(half & 0xFF, (half >> 16) & 0xFF) << "white, not the texel's blue";

    // A changed page is uploaded from its new pixels and packed again.
    const std::uint64_t uploads = gpu().uploads();
    page->setPixel(0, 0, 0xFF00FF00u);
    EXPECT_FALSE(page->packed());
    normal = gpu().get(*page, false, 3);
    EXPECT_EQ(gpu().uploads(), uploads + 1);
    EXPECT_TRUE(page->packed());
    EXPECT_EQ(drawnAt(normal, 0, 0), 0xFF00FF00u);
}

TEST_F(SoftwareTarget, CopiesOfTexturesThatAreGoneAreFreedAtTheNextSweep) {
    auto gone = std::make_shared<Texture>(8, 8, "gone");
    auto kept = std::make_shared<Texture>(8, 8, "kept");
    Texture unowned(8, 8, "unowned");  // not held by a shared_ptr: only idleness can tell
    const std::uint64_t frame = 100;
    for (const Texture* t : {static_cast<const Texture*>(gone.get()), static_cast<const Texture*>(kept.get()),
                             static_cast<const Texture*>(&unowned)})
        ASSERT_NE(gpu().get(*t, false, frame), nullptr);
    ASSERT_NE(gpu().get(*gone, true, frame), nullptr);
    EXPECT_EQ(gpu().size(), 3u);

    gone.reset();
    gpu().sweep(frame + 1);
    EXPECT_EQ(gpu().size(), 2u) << "the gone texture's copies go at once, though drawn a frame ago";
    gpu().sweep(frame + GpuTextures::kIdleFrames + 1);
    EXPECT_EQ(gpu().size(), 0u) << "the others once idle";
}
