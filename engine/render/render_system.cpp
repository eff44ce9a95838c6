/*
 * Owns the SDL window and renderer and turns each frame's world into batched draw calls. render()
 * fills the draw list from the main camera's view and the registered sources, sorts it, and then
 * rasterizes and presents it, or in a headless run only walks it. The list, the background and the
 * drewFrame_ and rasterized_ flags outlive render(), so that saveScreenshot() can draw a skipped
 * frame later. open() builds the SDL objects in order of dependency and close() takes them down in
 * reverse.
 */
#include "engine/render/render_system.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/platform_hooks.h"
#include "engine/core/tracked_set.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_textures.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// How often idle texture copies are looked for, in frames.
constexpr std::uint64_t kSweepEvery = 60;

// Clamped before scaling so that the result fits a byte; 0.5 gives 127.5, which rounds to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

SDL_Color toSdl(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// The renderer forgets every texture when the GPU device is lost (phones going to the
// background); the flag makes the next frame upload everything again.
int SDLCALL watchDeviceReset(void* flag, SDL_Event* event) {
    // SDL may run an event watch on whichever thread adds the event, so this only sets an atomic
    // flag and leaves the rebuilding to render(). SDL ignores the return value of a watch.
    if (event->type == SDL_RENDER_DEVICE_RESET) static_cast<std::atomic<bool>*>(flag)->store(true);
    return 0;
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine, RenderOptions options) : engine_(engine), options_(std::move(options)) {
    // A failed open() leaves nothing behind, so it can be tried again offscreen. options_.headless
    // stays false after this fallback, so render() still rasterizes each frame.
    if (!open(options_.headless) && !options_.headless) {
        log::warning("no window could be opened; drawing offscreen instead");
        open(true);
    }
    if (!ready()) log::error("no renderer: frames run without drawing");
    // The hook captures this, so it must not outlive the object; the destructor clears it.
    engine_.service<PlatformHooks>().screenshot = [this](const std::filesystem::path& png) {
        return saveScreenshot(png);
    };
    refreshScreen();
}

RenderSystem::~RenderSystem() {
    if (auto* hooks = engine_.findService<PlatformHooks>()) hooks->screenshot = nullptr;
    close();
}

namespace {

// Points SDL at the offscreen driver for one start of the video subsystem and its first
// renderer; afterwards a windowed run in the same process chooses its driver for itself again.
class OffscreenHints {
public:
    // Override priority is needed because an environment variable for the same hint wins over a
    // hint of normal priority.
    explicit OffscreenHints(bool on) : on_(on) {
        if (!on_) return;
        // Chosen when the video subsystem starts, so it must be in place before SDL_Init.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // The offscreen driver's own memory surface, not a GPU texture behind it.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    ~OffscreenHints() {
        if (!on_) return;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    OffscreenHints(const OffscreenHints&) = delete;
    OffscreenHints& operator=(const OffscreenHints&) = delete;

private:
    bool on_;
};

}  // namespace

bool RenderSystem::open(bool headless) {
    // Lives until open() returns, so the hints cover the video start, the window and the first
    // renderer, and are reset on the failure paths too.
    const OffscreenHints hints(headless);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("cannot start SDL video") + (headless ? " offscreen" : "") + ": " + SDL_GetError());
        return false;
    }
    // Set as soon as the start succeeds, so that close() gives back exactly one reference to the
    // subsystem, even when a later step fails.
    videoStarted_ = true;

    int w = std::max(options_.width, 1), h = std::max(options_.height, 1);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!headless) {
        // A requested 720 x 1280 opens as 1280 x 720; an offscreen size is used as given.
        if (h > w) std::swap(w, h);  // the game is landscape only
        flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    const std::string& title = options_.title.empty() ? engine_.project().title : options_.title;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        log::error(std::string("cannot open the window: ") + SDL_GetError());
        close();
        return false;
    }

    vSync_ = !headless && engine_.time().vSync();
    if (!headless) {
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (vSync_ ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!renderer_) log::warning(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    }
    // Reached in two cases: headless, where no accelerated renderer was asked for, and windowed,
    // when that one could not be made.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        log::error(std::string("cannot make a renderer: ") + SDL_GetError());
        close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // Read from the renderer that was actually made, since the fallback above may have replaced
    // the one requested. targets_ decides whether a frame texture is tried at all.
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    // Solid quads blend by the renderer's draw mode, textured ones by their texture's.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    textures_ = std::make_unique<GpuTextures>(renderer_);
    // Added last, after the final failure return, so a renderer that stays open has its watch;
    // close() removes it under the same renderer_ check.
    SDL_AddEventWatch(watchDeviceReset, &deviceReset_);
    return true;
}

// Undoes as much of open() as took place. Each handle is checked and then nulled, so a
// half-finished open() or a second close() is fine. The watch goes first, since it holds a pointer
// to deviceReset_.
void RenderSystem::close() {
    if (renderer_) SDL_DelEventWatch(watchDeviceReset, &deviceReset_);
    textures_.reset();  // before the renderer that owns them
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    frameWidth_ = frameHeight_ = 0;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    drewFrame_ = false;
}

void RenderSystem::refreshScreen() {
    Screen& screen = engine_.screen();
    int w = std::max(options_.width, 1), h = std::max(options_.height, 1);
    // Asks for the output size in pixels, which on a high-DPI display is larger than the window
    // size. If the query fails the previous screen values stay; without a renderer the size from
    // the options is used.
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    screen.width = w;
    screen.height = h;
    const SafeAreaInset& in = options_.safeInset;
    // A width of 1280 with insets of 40 on both sides leaves a safe area 1200 wide starting at 40.
    // Negative insets count as zero, and oversized ones shrink the area to nothing instead of
    // below zero.
    const int left = std::clamp(in.left, 0, w), top = std::clamp(in.top, 0, h);
    screen.safeArea = {static_cast<float>(left), static_cast<float>(top),
                       static_cast<float>(std::max(w - left - std::max(in.right, 0), 0)),
                       static_cast<float>(std::max(h - top - std::max(in.bottom, 0), 0))};
}

void RenderSystem::addSource(DrawSource* source) {
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void RenderSystem::removeSource(DrawSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void RenderSystem::input(Engine&) { refreshScreen(); }

void RenderSystem::sceneLoaded(Engine&) {
    if (textures_) textures_->sweep(frames_);
}

void RenderSystem::afterLateUpdate(Engine& engine) {
    Camera* camera = Camera::main(engine);
    if (camera) {
        const Rect view = camera->view(engine.screen()).visibleRect();
        visibility_.update(engine, &view);
    } else {
        visibility_.update(engine, nullptr);
    }
}

int RenderSystem::sortingLayerIndex(const std::string& name) const {
    const ProjectSettings& project = engine_.project();
    const int index = project.sortingLayerIndex(name);
    if (index >= 0) return index;
    log::once("sorting-layer:" + name, log::Level::Warning,
              "unknown sorting layer '" + name + "'; drawn on \"Default\"");
    // Without a "Default" layer either, index 0 is used, so the caller gets no negative index.
    return std::max(project.sortingLayerIndex("Default"), 0);
}

void RenderSystem::collectWorld(const CameraView& view) {
    const Rect visible = view.visibleRect();
    const Affine2 toScreen = view.worldToScreenMap();
    if (const auto* sprites = engine_.findService<TrackedSet<SpriteRenderer>>()) {
        for (const SpriteRenderer* s : sprites->items()) {
            Vec2 w[4];
            if (!s->worldCorners(w)) continue;
            // A rotated sprite needs the box around its four corners: a unit square turned by 45
            // degrees spans about 1.41. The box can keep a sprite whose corner areas alone touch
            // the view, but does not drop a visible one.
            const float x0 = std::min({w[0].x, w[1].x, w[2].x, w[3].x});
            const float x1 = std::max({w[0].x, w[1].x, w[2].x, w[3].x});
            const float y0 = std::min({w[0].y, w[1].y, w[2].y, w[3].y});
            const float y1 = std::max({w[0].y, w[1].y, w[2].y, w[3].y});
            if (!Rect{x0, y0, x1 - x0, y1 - y0}.overlaps(visible)) continue;
            DrawItem item;
            item.layer = sortingLayerIndex(s->sortingLayer);
            item.order = s->sortingOrder;
            item.texture = s->sprite->texture.get();
            const PixelRect& r = s->sprite->rect;
            item.source = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                           static_cast<float>(r.height)};
            for (int i = 0; i < 4; ++i) item.corners[i] = toScreen.apply(w[i]);
            item.color = s->color;
            item.material = s->material;
            list_.add(item);
        }
    }
    if (const auto* systems = engine_.findService<TrackedSet<ParticleSystem>>())
        for (const ParticleSystem* p : systems->items()) p->collect(list_, view, sortingLayerIndex(p->sortingLayer));
}

// Returns whether this frame can be drawn into frame_, creating the texture again only when the
// output size has changed. On false the caller draws straight to the window.
bool RenderSystem::ensureFrameTexture() {
    if (!targets_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (frame_ && w == frameWidth_ && h == frameHeight_) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(w, 1),
                               std::max(h, 1));
    if (!frame_) {
        log::once("frame-texture", log::Level::Warning,
                  std::string("drawing straight to the window (no frame texture): ") + SDL_GetError());
        frameWidth_ = frameHeight_ = 0;
        return false;
    }
    frameWidth_ = std::max(w, 1);
    frameHeight_ = std::max(h, 1);
    // The copy to the window replaces pixels one for one.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    return true;
}

void RenderSystem::render(Engine& engine) {
    // Cleared before the ready check, so without a renderer the list and the draw call count read
    // as empty instead of stale.
    list_.clear();
    drawCalls_ = 0;
    if (!ready()) return;
    ++frames_;
    // Reads and clears the flag in one step, so a reset that arrives just afterwards is kept for
    // the next frame. The null frame_ makes ensureFrameTexture() create a new one.
    if (deviceReset_.exchange(false)) {
        textures_ = std::make_unique<GpuTextures>(renderer_);
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    const bool wantVSync = !options_.headless && engine.time().vSync();
    if (wantVSync != vSync_) {
        // Asked once per change; a renderer that cannot switch (software) keeps presenting as before.
        SDL_RenderSetVSync(renderer_, wantVSync ? 1 : 0);
        vSync_ = wantVSync;
    }
    refreshScreen();

    Color background = Color::black();
    if (Camera* camera = Camera::main(engine)) {
        background = camera->backgroundColor;
        collectWorld(camera->view(engine.screen()));
    }
    // A copy: a source may add or remove sources while it collects.
    const std::vector<DrawSource*> sources = sources_;
    for (DrawSource* source : sources) {
        // An earlier source may have removed this one during the loop, and its pointer may then
        // dangle, so it is compared with the current list before it is used. Sources added during
        // the loop wait for the next frame.
        if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) continue;
        try {
            source->collect(list_);
        } catch (const std::exception& e) {
            // The message is part of the key, so a source that fails the same way each frame is
            // logged once. What it added before throwing stays in the list, and the remaining
            // sources still run.
            log::once(std::string("draw-source:") + e.what(), log::Level::Error,
                      std::string("a draw source failed while collecting: ") + e.what());
        }
    }
    // Has to come before drawList(), which draws in list order and merges only neighbouring items.
    list_.sort();
    background_ = background;
    drewFrame_ = true;
    if (options_.headless) {
        // Software rasterizing is most of a headless frame's cost and no one looks at the
        // result; the list stays until the next frame, so a screenshot can still draw it.
        drawList(false);
        // The pass above still looked up textures and counted batches, but put nothing on the
        // target; this flag tells saveScreenshot() to rasterize first.
        rasterized_ = false;
    } else {
        rasterize();
    }
    if (frames_ % kSweepEvery == 0) textures_->sweep(frames_);
}

void RenderSystem::rasterize() {
    // Drawing goes through a texture where possible because a window's back buffer is not
    // guaranteed to keep its contents after presenting, while the texture can still be read for a
    // screenshot.
    const bool toFrame = ensureFrameTexture();
    SDL_SetRenderTarget(renderer_, toFrame ? frame_ : nullptr);
    SDL_SetRenderDrawColor(renderer_, channel(background_.r), channel(background_.g), channel(background_.b), 255);
    SDL_RenderClear(renderer_);
    drawList(true);
    if (toFrame) {
        // The window must be the target again before the copy, as a texture cannot be copied onto
        // itself.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    rasterized_ = true;
}

// Turns the sorted list into as few draw calls as its order allows: items with textures A, A, B, A
// take three calls, because merging the last A into the first batch would change what covers what.
// With submit false the same batches are formed and counted but not sent.
void RenderSystem::drawList(bool submit) {
    vertices_.clear();
    indices_.clear();
    SDL_Texture* batch = nullptr;
    auto flush = [&] {
        // Covers the first item, when no batch has been started, and an empty list.
        if (vertices_.empty()) return;
        if (submit)
            SDL_RenderGeometry(renderer_, batch, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
        ++drawCalls_;
        vertices_.clear();
        indices_.clear();
    };
    // Neighbours in the list mostly share a texture; this spares them the cache lookup.
    const Texture* lastTexture = nullptr;
    bool lastMask = false;
    SDL_Texture* lastCopy = nullptr;
    for (const DrawItem& item : list_.items()) {
        SDL_Texture* texture = nullptr;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        if (item.texture) {
            const bool mask = item.material == Material::Flat;
            // A lookup that gave null is repeated for the next item, even with the same texture.
            // The mask is part of the comparison because flat and normal items use different
            // copies of one texture.
            if (item.texture != lastTexture || mask != lastMask || !lastCopy) {
                lastTexture = item.texture;
                lastMask = mask;
                lastCopy = textures_->get(*item.texture, mask, frames_);
            }
            texture = lastCopy;
            // The item is left out without ending the current batch, so its neighbours can still
            // be merged.
            if (!texture) continue;
            const float tw = static_cast<float>(item.texture->width());
            const float th = static_cast<float>(item.texture->height());
            // Texture coordinates are fractions of the full size: a source 16 wide at x 16 in a
            // texture 64 wide runs from 0.25 to 0.5. Untextured items keep zeros.
            u0 = item.source.x / tw;
            v0 = item.source.y / th;
            u1 = (item.source.x + item.source.width) / tw;
            v1 = (item.source.y + item.source.height) / th;
        }
        // Must run before batch changes, because flush() draws with the old value.
        if (texture != batch) flush();
        batch = texture;
        const SDL_Color color = toSdl(item.color);
        // Taken after the flush, which empties the vertices and so restarts the numbering at 0.
        const int base = static_cast<int>(vertices_.size());
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        // Mirrored quads (flips, negative scales) arrive wound the other way round. Listed in the
        // usual winding with the same texture mapping, they stay recognisable as plain rectangles
        // with flipped texture coordinates, which the software renderer copies texel-exactly
        // instead of rasterising two triangles a texel off.
        const Vec2* c = item.corners;
        // The sign of the cross product of the two edges at corner 0 gives the winding. With y
        // down, (0,0), (10,0), (10,10), (0,10) gives 100 and is kept; its mirror image (10,0),
        // (0,0), (0,10), (10,10) gives -100 and is listed as 1, 0, 3, 2. Each corner keeps its own
        // texture coordinate.
        const bool mirrored = (c[1].x - c[0].x) * (c[3].y - c[0].y) - (c[1].y - c[0].y) * (c[3].x - c[0].x) < 0;
        static constexpr int kAsGiven[4] = {0, 1, 2, 3}, kRewound[4] = {1, 0, 3, 2};
        for (int i : mirrored ? kRewound : kAsGiven) vertices_.push_back({{c[i].x, c[i].y}, color, uv[i]});
        // Two triangles share the diagonal from corner 0 to corner 2; the second quad of a batch,
        // with base 4, gets 4, 5, 6, 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    flush();
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& png) {
    if (!ready() || !drewFrame_) {
        log::error("no frame has been drawn yet, so there is no screenshot to write to '" + png.string() + "'");
        return false;
    }
    // Headless frames get here undrawn. This must precede the size query below, since it may
    // create or resize the frame texture.
    if (!rasterized_) rasterize();
    int w = frameWidth_, h = frameHeight_;
    if (!frame_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        log::error(std::string("cannot make a surface for the screenshot: ") + SDL_GetError());
        return false;
    }
    // The frame texture still holds what was presented; without one, the window's back buffer
    // is read, which holds the last frame on the software renderer.
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    const bool read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    // Restored before the result is looked at, so a failed read does not leave later drawing aimed
    // at the texture.
    if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
    bool ok = false;
    if (!read) {
        log::error(std::string("cannot read the frame back for the screenshot: ") + SDL_GetError());
    } else {
        ok = IMG_SavePNG(shot, png.string().c_str()) == 0;
        if (!ok) log::error("cannot write the screenshot '" + png.string() + "': " + IMG_GetError());
    }
    // Reached whether or not reading and saving worked, so the surface is released in each case.
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
