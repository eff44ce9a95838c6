#pragma once
// The art a run holds: the atlases whose definitions say "shared" from the start, and each
// scene's own atlases from its load on, let go at the next scene's load when that one does not
// use them. One per engine: engine.service<art::SceneArt>(), started by loadSceneArt().
//
// Which atlases a scene uses comes from its content, never from a list: the sprites its sprite
// fields name and those the clips of its animators' controllers show, in the scene, in every
// template it instances and in every template it names in a template field, followed through
// those templates in turn (the scene's needs, engine/content/resource_needs.h, which the engine
// hands over before it builds the scene's objects). A level cannot forget an atlas it shows.
//
// What only code names is not in the content: a template instantiated by a path written in
// code, a sprite or a controller set by code. Such a sprite, when its atlas is not held, loads
// the atlas on the spot (a hitch in the middle of play) and logs once, as a content fault, that
// the scene did not name it; it is never drawn empty. Today's code-spawned templates use the
// shared atlases only.
//
// Sprites that objects hold keep their pages (SpritePtr shares them): an object kept across
// loads keeps its looks after its atlas has been let go, and the pages go with its last sprite.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/art_library.h"
#include "engine/content/resource_needs.h"

namespace engine {

class Engine;

namespace art {

class SceneArt {
public:
    using Names = std::set<std::string, std::less<>>;

    /// Works for `engine`, which must outlive it (it is the engine's service): its content
    /// folder's art, its SpriteLibrary, and the cache of artCacheDir(engine).
    explicit SceneArt(Engine& engine);
    SceneArt(const SceneArt&) = delete;
    SceneArt& operator=(const SceneArt&) = delete;

    /// As ArtLibrary::keepInProcess: builds are shared with later engines of this process (tests
    /// start many). Off by default, so that a game's freed atlases really go; set before start().
    void keepInProcess(bool on) { library_.keepInProcess(on); }

    /// Loads the shared atlases, prunes the cache of builds no definition has now, and from then on
    /// follows the engine's scene loads and the sprite library's misses. The definitions' mistakes
    /// (of every atlas, held or not) are appended to `errors`; true when there were none. Later
    /// calls do nothing and return true.
    bool start(ContentErrors& errors);

    /// The atlases whose sprites `needs` names, directly or through its controllers' clips; the
    /// shared ones are not listed unless named.
    Names atlasesFor(const ResourceNeeds& needs);
    /// Holds the shared atlases and `atlases`: lets go of the others first, then loads those that
    /// are missing. An atlas that cannot be read is logged once and not tried again.
    void hold(const Names& atlases);

    /// The atlases held now, sorted.
    std::vector<std::string> held() const;
    struct Stats {
        int atlases = 0;        ///< Held now.
        int pages = 0;          ///< Their texture pages.
        int sprites = 0;        ///< Their sprites in the library.
        std::size_t bytes = 0;  ///< What their pages' pixels take in memory now (Texture::pixelBytes).
        int loadedOnMiss = 0;   ///< Atlases loaded because a sprite was asked for that no scene named.
    };
    Stats stats() const;
    /// The loader: what it built, read from the disk cache or took from the process, so far.
    const ArtLibrary& library() const { return library_; }

private:
    struct Held {
        BuiltAtlas atlas;
        std::vector<SpritePtr> sprites;  ///< As put in the library, to take out the same ones.
    };

    bool load(const std::string& atlas);
    void letGo(std::map<std::string, Held, std::less<>>::iterator it);
    SpritePtr onMiss(std::string_view sprite);

    Engine& engine_;
    ArtLibrary library_;
    std::map<std::string, Held, std::less<>> held_;
    Names shared_;
    Names unloadable_;   ///< Atlases whose file could not be read: not tried again at every miss.
    std::string scene_;  ///< The scene whose atlases are held, for messages.
    int loadedOnMiss_ = 0;
    bool started_ = false;
};

}  // namespace art

/// Starts the engine's SceneArt (engine.service<art::SceneArt>()): the shared atlases now, each
/// scene's own at its load, through the art cache. `keepInProcess` as SceneArt's (tests). The
/// definitions' mistakes are appended to `errors` (the art without them is still loaded);
/// returns true when there were none.
bool loadSceneArt(Engine& engine, ContentErrors& errors, bool keepInProcess = false);

}  // namespace engine
