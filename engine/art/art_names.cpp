/*
 * Collects the sprite names that the art definitions would produce and checks names against them.
 * readArtNames parses each atlas file into sets of sprites, atlases and broken atlases, which
 * accepts and atlasOf then query. artNamesFor keeps its result per art folder for
 * checkArtSpriteName, while checkArt reads the definitions afresh.
 */
#include "engine/art/art_names.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

#include "engine/art/art_definition.h"
#include "engine/content/folder_signature.h"

namespace engine::art {

namespace fs = std::filesystem;

// With "player" broken, "player/jump_9" passes though no such sprite is known; with "player"
// intact it is refused.
bool ArtNames::accepts(std::string_view name) const {
    if (sprites.contains(name)) return true;
    const std::string_view atlas = atlasOf(name);
    return !atlas.empty() && brokenAtlases.contains(atlas);
}

// The result points into the atlases set, not into name, so it stays valid only while this
// ArtNames does.
std::string_view ArtNames::atlasOf(std::string_view name) const {
    // The atlas is everything before the last '/': "enemies/witch/run_0" is in "enemies/witch".
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return {};
    const auto it = atlases.find(name.substr(0, slash));
    return it == atlases.end() ? std::string_view() : std::string_view(*it);
}

ArtNames readArtNames(const fs::path& contentDir, ContentErrors& errors) {
    ArtNames names;
    std::vector<fs::path> strays;
    for (const AtlasFile& file : findAtlasFiles(contentDir, &strays)) {
        std::ifstream in(file.path, std::ios::binary);
        ContentErrors own;
        if (!in) {
            own.push_back({file.path.string(), "", "cannot open the file"});
        } else {
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const AtlasDefinition atlas = parseAtlas(text, file.atlas, file.path.string(), own);
            for (std::string& n : spriteNames(atlas)) names.sprites.insert(std::move(n));
            if (atlas.shared) names.shared.insert(file.atlas);
        }
        // Added even when the file could not be opened: accepts finds a broken atlas through
        // atlasOf, which looks only in this set.
        names.atlases.insert(file.atlas);
        if (!own.empty()) names.brokenAtlases.insert(file.atlas);
        errors.insert(errors.end(), own.begin(), own.end());
    }
    for (const fs::path& stray : strays)
        errors.push_back({stray.string(), "", "not an art definition: the files of the art folder are .json atlases"});
    return names;
}

std::shared_ptr<const ArtNames> artNamesFor(const fs::path& contentDir) {
    static PerFolder<ArtNames> cache;
    // The lambda ignores the folder it is given because readArtNames starts from contentDir. It
    // also fills in mistakes, which readArtNames itself leaves empty.
    return cache.get(contentDir / kArtFolder, [&](const fs::path&) {
        ContentErrors mistakes;
        ArtNames names = readArtNames(contentDir, mistakes);
        names.mistakes = std::move(mistakes);
        return names;
    });
}

ContentErrors checkArt(const fs::path& contentDir) {
    ContentErrors errors;
    readArtNames(contentDir, errors);
    return errors;
}

std::optional<std::string> checkArtSpriteName(const std::filesystem::path& contentDir, std::string_view name) {
    const auto art = artNamesFor(contentDir);
    // A null result means there are no definitions to compare with, so any name passes.
    if (!art || art->accepts(name)) return std::nullopt;
    return "no sprite named '" + std::string(name) + "' (sprites come from the definitions in " +
           (contentDir / kArtFolder).string() + ")";
}

}  // namespace engine::art
