/*
 * Lists a content folder's clip names by letting a temporary ClipLibrary read the definitions, and
 * shares the resulting set between calls.
 */
#include "engine/audio/clip_names.h"

#include "engine/audio/clip_library.h"
#include "engine/content/folder_signature.h"

namespace engine {

std::shared_ptr<const std::set<std::string>> clipNamesFor(const std::filesystem::path& contentDir) {
    if (contentDir.empty()) return nullptr;
    static PerFolder<std::set<std::string>> cache;
    return cache.get(contentDir / "sounds", [](const std::filesystem::path& folder) {
        // The empty cache path disables ClipCache, so reading the definitions here prunes no
        // files.
        ClipLibrary definitions(folder, {});  // reads the files; builds nothing until asked
        const auto names = definitions.names();
        return std::set<std::string>(names.begin(), names.end());
    });
}

}  // namespace engine
