#include "engine/audio/clip_library.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/audio/sound_definition.h"
#include "engine/content/json_file.h"
#include "engine/content/resource_path.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The clip name of a sound of the file with `stem`: "Footsteps" and "0" give "Footsteps/0"; a
// file of one sound gives its stem.
std::string clipName(const std::string& stem, const synth::NamedSound& sound) {
    return sound.key.empty() ? stem : stem + "/" + sound.key;
}

// Reads every .json file below `dir` in the order of their stems ("Enemies/Witch", the prefix of
// their clips' names), so that neither the reading order nor the order of the errors depends on
// the file system, and hands each file's good sounds to `use`. A clip name that a file gives again
// (Music.json's "Menu" and Music/Menu.json) is an error in the later file, whose sound is dropped.
template <class Use>
void readDefinitionFiles(const fs::path& dir, ContentErrors& errors, Use use) {
    struct Found {
        std::string stem;
        fs::path path;
    };
    std::vector<Found> found;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code typeError;
        if (p.extension() != ".json" || !it->is_regular_file(typeError)) continue;
        fs::path relative = p.lexically_relative(dir);
        found.push_back({relative.replace_extension().generic_string(), p});
    }
    if (ec) errors.push_back({dir.string(), "", "cannot list the folder: " + ec.message()});
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.stem < b.stem; });
    std::map<std::string, std::string, std::less<>> firstFile;  // clip name -> the file that defined it
    for (auto& f : found) {
        // A link may lead out of the content folder, and a name with a backslash or a control
        // character would not survive the trip to other platforms.
        std::string why;
        if (!resolveInside(dir, f.stem, ".json", &why)) {
            errors.push_back({f.path.string(), "", why});
            continue;
        }
        std::vector<synth::NamedSound> sounds = synth::loadSoundFile(f.path, errors);
        std::erase_if(sounds, [&](const synth::NamedSound& s) {
            const std::string name = clipName(f.stem, s);
            const auto [it, added] = firstFile.try_emplace(name, f.path.string());
            if (!added)
                errors.push_back({f.path.string(), s.key.empty() ? "/sound" : "/sounds/" + escapePointerToken(s.key),
                                  "the clip '" + name + "' is defined already in " + it->second});
            return !added;
        });
        use(f.stem, std::move(sounds));
    }
}

fs::path userCacheDir(const Engine& engine) {
    const fs::path data = engine.cacheDir();
    return data.empty() ? fs::path() : data / "sound-cache";
}

}  // namespace

ClipLibrary::ClipLibrary(Engine& engine) : ClipLibrary(engine.content().root() / "sounds", userCacheDir(engine)) {}

ClipLibrary::ClipLibrary(fs::path soundsDir, fs::path cacheDir)
    : soundsDir_(std::move(soundsDir)), cache_(std::move(cacheDir)) {}

void ClipLibrary::readDefinitions() {
    if (read_) return;
    read_ = true;
    const std::size_t firstError = errors_.size();
    readDefinitionFiles(soundsDir_, errors_, [this](const std::string& stem, std::vector<synth::NamedSound> sounds) {
        for (auto& named : sounds) {
            auto [it, added] = entries_.try_emplace(clipName(stem, named));
            if (!added && !it->second.defined) continue;  // a clip added at run time wins
            it->second.definition = std::move(named.sound);
            it->second.key = ClipCache::key(named.source);
            it->second.defined = true;
        }
    });
    for (std::size_t i = firstError; i < errors_.size(); ++i) log::error(errors_[i].toString());
    // Files of definitions that changed since are dead weight on a phone. Without a single
    // definition (no sounds folder at hand) nothing says what is stale, so nothing goes.
    std::vector<std::uint64_t> keys;
    for (const auto& [name, e] : entries_)
        if (e.defined) keys.push_back(e.key);
    if (!keys.empty()) cache_.prune(keys);
}

const ClipPtr& ClipLibrary::build(const std::string& name, Entry& entry) {
    if (entry.clip || !entry.defined) return entry.clip;
    if (auto cached = cache_.load(entry.key, name)) {
        entry.clip = std::make_shared<const AudioClip>(std::move(*cached));
        ++stats_.fromCache;
        return entry.clip;
    }
    entry.clip = std::make_shared<const AudioClip>(synth::renderClip(entry.definition, name));
    ++stats_.rendered;
    cache_.store(entry.key, *entry.clip);
    return entry.clip;
}

ClipPtr ClipLibrary::find(std::string_view name) {
    readDefinitions();
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    return build(it->first, it->second);
}

void ClipLibrary::add(ClipPtr clip) {
    if (!clip) return;
    Entry& e = entries_[clip->name()];
    e = Entry{};
    e.clip = std::move(clip);
}

bool ClipLibrary::contains(std::string_view name) {
    readDefinitions();
    return entries_.find(name) != entries_.end();
}

std::vector<std::string> ClipLibrary::names() {
    readDefinitions();
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [name, e] : entries_) out.push_back(name);
    return out;
}

std::size_t ClipLibrary::buildAll() {
    readDefinitions();
    std::size_t built = 0;
    for (auto& [name, e] : entries_)
        if (e.defined && !e.clip) {
            build(name, e);
            ++built;
        }
    return built;
}

const ContentErrors& ClipLibrary::errors() {
    readDefinitions();
    return errors_;
}

void ClipLibrary::reload() {
    std::erase_if(entries_, [](const auto& item) { return item.second.defined; });
    errors_.clear();
    read_ = false;
}

ContentErrors checkSoundDefinitions(const fs::path& contentDir) {
    ContentErrors errors;
    readDefinitionFiles(contentDir / "sounds", errors,
                        [](const std::string&, const std::vector<synth::NamedSound>&) {});
    return errors;
}

}  // namespace engine
