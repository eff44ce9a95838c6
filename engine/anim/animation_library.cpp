/*
 * Turns a path into a file inside the animations folder, parses it once and hands out the shared
 * result. clip() and controller() both go through cached(), and a controller's parser gets its
 * clips through loadClip(), so a clip played by several controllers is one object. A failure takes
 * one of two ways: `why` for a bad path or a missing file, which is not kept, or errors from
 * reading the file, which are kept and repeated. checkAnimations() runs a library of its own over
 * the whole folder.
 */
#include "engine/anim/animation_library.h"

#include <algorithm>
#include <system_error>

#include "engine/content/json_file.h"
#include "engine/content/json_reader.h"
#include "engine/content/resource_path.h"
#include "engine/core/engine.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_library.h"

namespace engine {

// A hit appends the kept errors again, so each caller hears of a broken file though it is read
// once. `why` is written here only for a missing file, which lets the caller tell that case from
// errors inside the file.
template <class T, class Parse>
std::shared_ptr<const T> AnimationLibrary::cached(std::map<std::string, Entry<T>, std::less<>>& cache,
                                                  std::string_view path,
                                                  const std::optional<std::filesystem::path>& file, std::string& why,
                                                  ContentErrors& errors, const Parse& parse) {
    if (auto it = cache.find(path); it != cache.end()) {
        errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
        return it->second.value;
    }
    if (!file) return nullptr;  // the path itself is wrong; `why` says how, and nothing is kept
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) {
        // Not put in the cache, so a file created later is found without clearCache().
        why = "there is no file " + file->string();
        return nullptr;
    }
    Entry<T> entry;
    nlohmann::json root;
    if (readJsonFile(*file, root, entry.errors)) {
        // The reader writes into the entry's list, not the caller's, so the entry keeps what this
        // read produced and nothing the caller had before.
        JsonReader ctx(file->string(), entry.errors);
        entry.value = parse(root, ctx);
    }
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    auto value = entry.value;
    cache.emplace(std::string(path), std::move(entry));
    return value;
}

AnimationLibrary::AnimationLibrary(Engine& engine) : AnimationLibrary(engine.content().root()) {}
AnimationLibrary::AnimationLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

std::optional<std::filesystem::path> AnimationLibrary::fileFor(const std::filesystem::path& contentDir,
                                                               std::string_view path, std::string_view extension,
                                                               std::string* why) {
    // Checked on its own first: "animations/" in front would hide an absolute path.
    if (auto problem = checkResourcePath(path)) {
        if (why) *why = *problem;
        return std::nullopt;
    }
    return resolveInside(contentDir, std::string(kFolder) + "/" + std::string(path), extension, why);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::loadClip(std::string_view path, std::string& why,
                                                                ContentErrors& errors) {
    return cached(clips_, path, fileFor(contentDir_, path, kClipExtension, &why), why, errors,
                  [&](const nlohmann::json& root, JsonReader& ctx) {
                      return AnimationClip::parse(root, std::string(path), ctx);
                  });
}

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(std::string_view path, ContentErrors& errors) {
    std::string why;
    auto c = loadClip(path, why, errors);
    // An empty `why` beside a null clip means the file was read and its errors are already in the
    // list.
    if (!c && !why.empty())
        errors.push_back({(contentDir_ / kFolder).string(), "", "no clip at '" + std::string(path) + "': " + why});
    return c;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view path, ContentErrors& errors) {
    std::string why;
    // Uses loadClip() rather than clip(): the reason goes back to the controller's parser in
    // `clipWhy` instead of into the list as an error about the folder.
    const ClipSource clips = [this](std::string_view clipPath, std::string& clipWhy, ContentErrors& clipErrors) {
        return loadClip(clipPath, clipWhy, clipErrors);
    };
    auto c = cached(controllers_, path, fileFor(contentDir_, path, kControllerExtension, &why), why, errors,
                    [&](const nlohmann::json& root, JsonReader& ctx) {
                        return AnimatorController::parse(root, std::string(path), ctx, clips);
                    });
    if (!c && !why.empty())
        errors.push_back(
            {(contentDir_ / kFolder).string(), "", "no animator controller at '" + std::string(path) + "': " + why});
    return c;
}

// Strips folder and extension, so animations/Player/Run.clip.json comes out as "Player/Run", the
// form clip() takes. A missing folder sets `ec` and gives an empty list, not an exception.
std::vector<std::string> AnimationLibrary::pathsWith(std::string_view extension) const {
    std::vector<std::string> out;
    const auto folder = contentDir_ / kFolder;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string rel = it->path().lexically_relative(folder).generic_string();
        if (std::string_view(rel).ends_with(extension)) out.push_back(rel.substr(0, rel.size() - extension.size()));
    }
    // Directory order is unspecified; sorting keeps the list, and the order of errors built from
    // it, stable.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> AnimationLibrary::clipPaths() const { return pathsWith(kClipExtension); }
std::vector<std::string> AnimationLibrary::controllerPaths() const { return pathsWith(kControllerExtension); }

std::vector<std::filesystem::path> AnimationLibrary::strayFiles() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir_ / kFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (!name.ends_with(kClipExtension) && !name.ends_with(kControllerExtension)) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Both go together: a kept controller still holds the clips it was parsed with, so clearing the
// clips alone would leave it on the old ones.
void AnimationLibrary::clearCache() {
    clips_.clear();
    controllers_.clear();
}

namespace {

// Asks for the name on any registered type, whichever object plays the clip. fireEvent() still
// warns at run time when that object has no such component.
bool anyTypeHas(const TypeRegistry& registry, std::string_view method) {
    for (const TypeInfo* t : registry.all())
        if (t->method(method) || t->sequence(method)) return true;
    return false;
}

// Names in a clip that only the running game can resolve, compared with what the options hold.
void checkNames(const AnimationClip& clip, const AnimationCheckOptions& options, ContentErrors& errors) {
    if (options.sprites || options.spriteKnown) {
        const auto known = [&](const std::string& name) {
            // With both sources given a name must be in both; a source that is not given accepts
            // everything.
            return (!options.sprites || options.sprites->find(name)) &&
                   (!options.spriteKnown || options.spriteKnown(name));
        };
        for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
            const ClipTrack& track = clip.tracks[t];
            // `sprites` runs in step with the keys, and "/1" is the value in a [time, value] pair:
            // key 2 of track 0 gives "/tracks/0/keys/2/1".
            for (std::size_t k = 0; k < track.sprites.size(); ++k)
                if (!track.sprites[k].empty() && !known(track.sprites[k]))
                    errors.push_back({clip.file, "/tracks/" + std::to_string(t) + "/keys/" + std::to_string(k) + "/1",
                                      "no sprite named '" + track.sprites[k] + "'"});
        }
    }
    if (options.registry) {
        // Events are sorted by time, so their place in this list may differ from the file's;
        // `index` keeps the latter.
        for (const AnimationEvent& e : clip.events)
            if (!anyTypeHas(*options.registry, e.method))
                errors.push_back({clip.file, "/events/" + std::to_string(e.index) + "/method",
                                  "no component type has a method or sequence named '" + e.method + "'"});
    }
}

}  // namespace

ContentErrors checkAnimations(const std::filesystem::path& contentDir, const AnimationCheckOptions& options) {
    ContentErrors errors;
    AnimationLibrary library(contentDir);
    for (const auto& file : library.strayFiles())
        errors.push_back({file.string(), "",
                          "not an animation file: names end in " + std::string(AnimationLibrary::kClipExtension) +
                              " or " + std::string(AnimationLibrary::kControllerExtension)});
    for (const auto& path : library.clipPaths())
        if (auto c = library.clip(path, errors)) checkNames(*c, options, errors);
    for (const auto& path : library.controllerPaths()) library.controller(path, errors);
    // A clip with errors is reached again from every controller that plays it; report it once.
    std::vector<std::string> seen;
    // Errors are compared by their text: the first of equal ones stays, and the rest keep their
    // order.
    std::erase_if(errors, [&](const ContentError& e) {
        std::string key = e.toString();
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return true;
        seen.push_back(std::move(key));
        return false;
    });
    return errors;
}

}  // namespace engine
