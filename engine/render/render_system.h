#pragma once
// Draws every frame on SDL's 2D renderer: a resizable landscape window on the desktop and on
// phones, or the "offscreen" video driver with the software renderer in headless runs (the same
// drawing code, so a headless screenshot holds the real pixels).
//
// Each frame's render hook clears to the main camera's background, puts the world's sprites and
// particles that overlap the camera's view into one DrawList, then the items of every registered
// DrawSource (the HUD), sorts the list and draws it in batches of one texture each. The frame is
// drawn into a texture of the window's size and copied to the window, so the last frame can be
// read back exactly as it was shown.
//
// Wiring: add it right after the input system, before the HUD and other platform systems; it is
// the only system that draws, and it pulls the HUD's items itself in its render hook.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_visibility.h"

namespace engine {

class Engine;
class GpuTextures;
struct CameraView;

/// Pixels at each edge of the screen that the safe area leaves out (notches, rounded corners).
struct SafeAreaInset {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct RenderOptions {
    /// Offscreen video driver and software renderer: no window on any display, no vsync. A
    /// headless frame is collected, sorted and batched as on a screen, but turned into pixels
    /// only when a screenshot asks for it: nobody sees the others.
    bool headless = false;
    /// Window size in pixels at start; a headless run keeps it (it is the screenshot's size).
    int width = 1280;
    int height = 720;
    /// The window's title; empty: the project's title (project.json "title").
    std::string title;
    SafeAreaInset safeInset;
};

class RenderSystem : public System {
public:
    /// Opens the window (or the offscreen surface) and the renderer and sets engine.screen().
    /// When a windowed start fails (no display), it logs why and falls back to offscreen; when
    /// that fails too, ready() is false and frames go on without drawing.
    /// The engine must outlive the system (Engine::addSystem guarantees it).
    RenderSystem(Engine& engine, RenderOptions options = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Whether a renderer exists and frames are drawn.
    bool ready() const { return renderer_ != nullptr; }
    /// Replaces the safe-area inset (screen pixels at each edge) from the next frame on, for hosts
    /// whose safe area changes while running (a phone's browser turning round).
    void setSafeInset(SafeAreaInset inset) { options_.safeInset = inset; }
    /// Whether drawing runs on SDL's software renderer (always so when headless).
    bool software() const { return software_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

    /// Adds a source whose items join every frame's draw list, after the world's, in the order
    /// sources were added. Adding one twice does nothing. The source must stay alive until it is
    /// removed or the system is gone.
    void addSource(DrawSource* source);
    /// Removes a source; removing one that was never added does nothing.
    void removeSource(DrawSource* source);

    /// SDL_RenderGeometry calls made for the last frame's draw list (the clear and the copy to the
    /// window are not counted).
    int drawCalls() const { return drawCalls_; }
    /// The last frame's items in drawing order. Valid until the next frame; only for looking at:
    /// the textures it points to may be gone once their sprites are.
    const DrawList& lastFrame() const { return list_; }

    /// Writes the last drawn frame to a PNG file, pixel for pixel as it was presented (opaque).
    /// False, with the reason logged, when nothing was drawn yet or the file cannot be written.
    bool saveScreenshot(const std::filesystem::path& png);

    void input(Engine& engine) override;
    void afterLateUpdate(Engine& engine) override;
    void render(Engine& engine) override;
    /// Frees the copies of the textures the old scene took with it (its level's art pages), before
    /// the new scene's are made in the next frame.
    void sceneLoaded(Engine& engine) override;

private:
    bool open(bool headless);
    void close();
    void refreshScreen();
    bool ensureFrameTexture();
    void collectWorld(const CameraView& view);
    /// Batches the frame's list; with `submit` the batches go to the renderer, else only counted.
    void drawList(bool submit);
    /// Draws the frame's list into the frame texture (or window) and presents it.
    void rasterize();
    int sortingLayerIndex(const std::string& name) const;

    Engine& engine_;
    RenderOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  ///< The frame is drawn here, then copied to the window.
    int frameWidth_ = 0, frameHeight_ = 0;
    bool videoStarted_ = false;
    bool software_ = false;
    bool targets_ = false;  ///< The renderer can draw into textures.
    bool vSync_ = false;    ///< As last asked of the renderer.
    bool drewFrame_ = false;
    bool rasterized_ = false;  ///< The frame's list has been drawn into pixels.
    Color background_ = Color::black();
    std::unique_ptr<GpuTextures> textures_;
    std::vector<DrawSource*> sources_;
    DrawList list_;
    SpriteVisibility visibility_;
    std::vector<SDL_Vertex> vertices_;  ///< The batch being built; kept to reuse its memory.
    std::vector<int> indices_;
    int drawCalls_ = 0;
    std::uint64_t frames_ = 0;
    /// Set by an SDL event watch (on whatever thread SDL reports from): the GPU lost every texture.
    std::atomic<bool> deviceReset_{false};
};

}  // namespace engine
