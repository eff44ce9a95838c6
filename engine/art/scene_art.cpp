/*
 * Keeps the sprite library stocked with the sprites of the atlases in use. start() loads the
 * shared atlases and registers two callbacks: one turns a scene's needs into atlas names through
 * atlasesFor() and swaps the held set through hold(), the other answers a sprite the library does
 * not have through onMiss(). Both reach load(), which adds an atlas's sprites to the library and
 * records them in held_, from where letGo() takes the same ones out again.
 */
#include "engine/art/scene_art.h"

#include <iterator>

#include "engine/anim/animation_library.h"
#include "engine/anim/animator.h"
#include "engine/art/art_names.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_codecs.h"
#include "engine/render/sprite_library.h"

namespace engine {

namespace art {

SceneArt::SceneArt(Engine& engine) : engine_(engine), library_(engine.content().root(), artCacheDir(engine)) {}

bool SceneArt::start(ContentErrors& errors) {
    if (started_) return true;
    // Set before the first early return, so the hook and the fallback are registered at most once,
    // even when the first call found no art folder or reported mistakes.
    started_ = true;
    const auto names = artNamesFor(engine_.content().root());
    if (!names) return true;  // no art folder: the sprites come from elsewhere
    errors.insert(errors.end(), names->mistakes.begin(), names->mistakes.end());
    shared_ = names->shared;
    library_.pruneCache();
    // Needs shared_ filled in above: with nothing else asked for, hold() goes through the shared
    // atlases alone.
    hold({});
    // Both callbacks keep a bare `this`, so this object must live as long as the engine and the
    // library can call them.
    engine_.addSceneNeedsHook([this](std::string_view scene, const ResourceNeeds& needs) {
        scene_ = std::string(scene);
        hold(atlasesFor(needs));
    });
    engine_.service<SpriteLibrary>().setFallback([this](std::string_view sprite) { return onMiss(sprite); });
    return names->mistakes.empty();
}

SceneArt::Names SceneArt::atlasesFor(const ResourceNeeds& needs) {
    Names out;
    const auto names = artNamesFor(engine_.content().root());
    if (!names) return out;
    const auto add = [&](std::string_view sprite) {
        // A sprite that no atlas claims gives an empty name and is left out; the set merges
        // sprites of the same atlas.
        if (const std::string_view atlas = names->atlasOf(sprite); !atlas.empty()) out.emplace(atlas);
    };
    for (const std::string& sprite : needs.of(kSpriteNeed)) add(sprite);
    AnimationLibrary& animations = engine_.service<AnimationLibrary>();
    for (const std::string& path : needs.of(kControllerNeed)) {
        ContentErrors ignored;  // a controller that fails to load is reported by its animator
        const auto controller = animations.controller(path, ignored);
        if (!controller) continue;
        for (const AnimatorState& state : controller->states) {
            if (!state.clip) continue;
            for (const ClipTrack& track : state.clip->tracks)
                for (const std::string& sprite : track.sprites) add(sprite);
        }
    }
    return out;
}

// With A and S held, S shared and only B asked for, A is let go, S stays untouched and B is
// loaded.
void SceneArt::hold(const Names& atlases) {
    // Let go first: the old level's pages can be freed before the new level's are read.
    for (auto it = held_.begin(); it != held_.end();) {
        // Taken before letGo() erases the entry, which invalidates `it`.
        const auto next = std::next(it);
        if (!atlases.contains(it->first) && !shared_.contains(it->first)) letGo(it);
        it = next;
    }
    for (const std::string& atlas : shared_)
        if (!held_.contains(atlas)) load(atlas);
    for (const std::string& atlas : atlases)
        if (!held_.contains(atlas)) load(atlas);
}

// Callers first check that the atlas is not held: emplace() below would keep the old entry, and
// the sprites just added to the library would be missing from the list letGo() works through.
bool SceneArt::load(const std::string& atlas) {
    if (unloadable_.contains(atlas)) return false;
    // The definitions' mistakes were reported at the start, for every atlas.
    ContentErrors reported;
    auto built = library_.loadAtlas(atlas, reported);
    if (!built) {
        // Later calls for this atlas return false at the top, so neither scene loads nor misses
        // read or log it again.
        unloadable_.insert(atlas);
        for (const ContentError& e : reported) log::error(e.toString());
        return false;
    }
    Held h{std::move(*built), {}};
    h.sprites = spritesOf(h.atlas);
    SpriteLibrary& library = engine_.service<SpriteLibrary>();
    for (const SpritePtr& s : h.sprites) library.add(s);
    held_.emplace(atlas, std::move(h));
    return true;
}

void SceneArt::letGo(std::map<std::string, Held, std::less<>>::iterator it) {
    SpriteLibrary& library = engine_.service<SpriteLibrary>();
    // The sprites leave the library before the erase, which destroys the list being walked.
    for (const SpritePtr& s : it->second.sprites) library.remove(s);
    held_.erase(it);
}

SpritePtr SceneArt::onMiss(std::string_view sprite) {
    const auto names = artNamesFor(engine_.content().root());
    if (!names) return nullptr;
    const std::string atlas(names->atlasOf(sprite));
    // Held already: the atlas has no such sprite, which the caller reports.
    if (atlas.empty() || held_.contains(atlas) || !load(atlas)) return nullptr;
    // Counts each load made this way, while the message below is keyed by scene and atlas and so
    // does not repeat for the same pair.
    ++loadedOnMiss_;
    log::once("art-miss:" + scene_ + ":" + atlas, log::Level::Warning,
              "the sprite '" + std::string(sprite) + "' is in the atlas '" + atlas +
                  "', which nothing in the content of " +
                  (scene_.empty() ? std::string("any scene loaded so far") : "the scene '" + scene_ + "'") +
                  " names (code names a template, sprite or controller of it): the atlas is loaded now, in the middle "
                  "of the scene; name the template in a template field of the scene, or make the atlas \"shared\"");
    // Should this lookup miss as well and come back here, held_ now has the atlas and the check
    // above ends it with nullptr.
    return engine_.service<SpriteLibrary>().find(sprite);
}

std::vector<std::string> SceneArt::held() const {
    std::vector<std::string> out;
    for (const auto& [name, h] : held_) out.push_back(name);
    return out;
}

// Totals are added up from held_ at each call; loadedOnMiss alone is a running count, which
// letting atlases go does not lower.
SceneArt::Stats SceneArt::stats() const {
    Stats s;
    s.loadedOnMiss = loadedOnMiss_;
    for (const auto& [name, h] : held_) {
        ++s.atlases;
        s.pages += static_cast<int>(h.atlas.pages.size());
        s.sprites += static_cast<int>(h.sprites.size());
        for (const auto& page : h.atlas.pages) s.bytes += page->pixelBytes();
    }
    return s;
}

}  // namespace art

bool loadSceneArt(Engine& engine, ContentErrors& errors, bool keepInProcess) {
    art::SceneArt& art = engine.service<art::SceneArt>();
    // Must come before start(), which already loads the shared atlases.
    art.keepInProcess(keepInProcess);
    return art.start(errors);
}

}  // namespace engine
