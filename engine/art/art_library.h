#pragma once
// All of the game's art, made from the definitions in content/art/ (art_definition.h) the first
// time and read back from a cache after that.
//
// Each atlas is either found in the art cache (art_cache.h, in "art-cache" of the user's data
// folder) or drawn and packed and stored there; its sprites go into the engine's SpriteLibrary
// under their names ("player/run_3"). A run holds only the atlases its scene uses (scene_art.h
// loads them through loadAtlas); loadArt() loads every atlas at once, for what needs them all
// (the browser build's cache, made at build time). An atlas whose definition has mistakes is
// still built from the entries without them, but never cached, so its mistakes are reported at
// every start.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/art_cache.h"
#include "engine/art/art_definition.h"
#include "engine/art/built_atlas.h"
#include "engine/content/content_error.h"

namespace engine {

class Engine;
class SpriteLibrary;

namespace art {

/// Largest side of a texture page; every phone GPU takes 2048.
inline constexpr int kMaxPageSize = 2048;
/// Transparent pixels around every sprite on a page.
inline constexpr int kPadding = 1;

/// Draws every sprite of `atlas`, crops those with "trim" to their visible pixels (trim.h), and
/// packs them onto pages named "art:<atlas>#<page>". A sprite that cannot be packed is reported
/// in `errors` and left out.
BuiltAtlas buildAtlas(const AtlasDefinition& atlas, ContentErrors& errors);

class ArtLibrary {
public:
    /// Definitions from `contentDir`/art; builds cached in `cacheDir` (empty: no disk cache).
    ArtLibrary(std::filesystem::path contentDir, std::filesystem::path cacheDir);

    /// Also keeps what a load gives for the rest of the process, the latest build of each atlas,
    /// and takes an atlas from there when its definition is unchanged: a second engine in the
    /// same process (a test's scenario, a restarted game) then reads neither pixels nor files.
    /// Off by default; loadArt turns it on.
    void keepInProcess(bool on) { keepInProcess_ = on; }

    /// Builds every atlas or reads it from the cache, replacing what an earlier load gave, and
    /// prunes the cache (pruneCache). Mistakes in the definitions are appended to `errors`; true
    /// when there were none.
    bool load(ContentErrors& errors);
    /// The one atlas `name` (its file's path below art/ without ".json"), from what this process
    /// kept (keepInProcess), the disk cache or drawn now, without keeping it in atlases(). Its
    /// definition's mistakes are appended to `errors` (the atlas is built without them); nothing
    /// when there is no such atlas or its file cannot be read.
    std::optional<BuiltAtlas> loadAtlas(std::string_view name, ContentErrors& errors);
    /// Removes the cache's files of builds that no atlas of the folder has now.
    void pruneCache() const;

    /// The atlases of the last load, by name.
    const std::vector<BuiltAtlas>& atlases() const { return atlases_; }
    /// Adds every sprite of the last load to `library` (replacing sprites of the same names);
    /// returns how many. The sprites share the pages, which live as long as any sprite does.
    int addTo(SpriteLibrary& library) const;

    /// Counted by load() (from zero) and by every loadAtlas().
    struct Stats {
        int built = 0;        ///< Atlases drawn.
        int fromCache = 0;    ///< Atlases read back from the disk cache.
        int fromProcess = 0;  ///< Atlases taken from an earlier load in this process.
    };
    const Stats& stats() const { return stats_; }
    const ArtCache& cache() const { return cache_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

private:
    /// The atlas files of the content folder, found on first use.
    const std::vector<AtlasFile>& files() const;

    std::filesystem::path contentDir_;
    mutable std::vector<AtlasFile> files_;
    mutable bool filesFound_ = false;
    ArtCache cache_;
    std::vector<BuiltAtlas> atlases_;
    Stats stats_;
    bool keepInProcess_ = false;
};

/// A sprite for each of `atlas`'s, sharing its pages: the pages live as long as any sprite does.
std::vector<SpritePtr> spritesOf(const BuiltAtlas& atlas);

/// The art cache folder of a run: "art-cache" in the settings folder the engine was given, else
/// in the user's data folder.
std::filesystem::path artCacheDir(const Engine& engine);

}  // namespace art

/// Loads all art of the engine's content folder into engine.service<SpriteLibrary>() (a run holds
/// only its scene's: loadSceneArt in scene_art.h), through
/// the art cache (and what earlier loads of this process kept). Mistakes in the definitions are
/// appended to `errors` (the art without them is still loaded); returns true when there were none.
bool loadArt(Engine& engine, ContentErrors& errors);

}  // namespace engine
