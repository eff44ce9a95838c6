#pragma once
// Sound clips by name ("Footsteps/0", "Music/Level0"), as AudioSource fields name them. One per
// engine: engine.service<ClipLibrary>().
//
// The clips are made by the synthesizer from the definition files in content/sounds/ (see
// sound_definition.h for names and format). The files are read on first use; each clip is built
// when it is first asked for (or all at once by buildAll) and kept in memory from then on. A built
// clip is also kept on disk (ClipCache, in the user's data folder), so the next start reads it
// instead of rendering it again; reading the definitions removes the files of clips no longer
// defined as they were.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_cache.h"
#include "engine/audio/synth.h"
#include "engine/content/content_error.h"

namespace engine {

class Engine;

class ClipLibrary {
public:
    /// Definitions from the engine's content folder; the cache in "sound-cache" of the user's
    /// data folder (the settings folder).
    explicit ClipLibrary(Engine& engine);
    /// Definitions from `soundsDir`; built clips cached in `cacheDir` (empty: no disk cache).
    ClipLibrary(std::filesystem::path soundsDir, std::filesystem::path cacheDir);

    /// The clip `name`, built (or read from the disk cache) on first use and kept; nullptr when no
    /// definition or added clip has that name.
    ClipPtr find(std::string_view name);
    /// Adds or replaces a clip made at run time, under its own name. Replaces a definition of that name.
    void add(ClipPtr clip);
    /// Whether find(name) would return a clip, without building it.
    bool contains(std::string_view name);
    /// Every name, defined or added, sorted.
    std::vector<std::string> names();
    /// Builds every defined clip that is not built yet (for a loading screen); returns how many it built.
    std::size_t buildAll();

    /// The mistakes in the definition files (each is also logged once, when the files are read).
    const ContentErrors& errors();
    /// Forgets the definitions and the built clips (not the added ones), so edits on disk are read again.
    void reload();

    struct Stats {
        int rendered = 0;   ///< Clips made by the synthesizer.
        int fromCache = 0;  ///< Clips read back from the disk cache.
    };
    const Stats& stats() const { return stats_; }
    const std::filesystem::path& soundsDir() const { return soundsDir_; }
    const ClipCache& cache() const { return cache_; }
    /// How clips built from now on are kept on disk (a browser build ships its clips as ADPCM).
    void storeCacheAs(ClipEncoding encoding) { cache_.storeAs(encoding); }

private:
    struct Entry {
        synth::SoundDefinition definition;
        std::uint64_t key = 0;
        bool defined = false;  ///< From a file (else added at run time).
        ClipPtr clip;
    };

    void readDefinitions();
    const ClipPtr& build(const std::string& name, Entry& entry);

    std::filesystem::path soundsDir_;
    ClipCache cache_;
    std::map<std::string, Entry, std::less<>> entries_;
    ContentErrors errors_;
    bool read_ = false;
    Stats stats_;
};

/// Reads and checks every definition file below `contentDir`/sounds without building a clip: the
/// content checker's part for sounds. No sounds folder is no error.
ContentErrors checkSoundDefinitions(const std::filesystem::path& contentDir);

}  // namespace engine
