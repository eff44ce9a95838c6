#pragma once
// The sprite names the art definitions produce, found by reading the definitions without drawing
// anything: what the content checker and the sprite fields of scenes and templates compare
// names against, and the art's part of the content check.

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/content/content_error.h"

namespace engine::art {

struct ArtNames {
    std::set<std::string, std::less<>> sprites;
    /// Atlases whose definitions have mistakes: what they would produce is unsure, so names in
    /// them are accepted (their mistakes are reported on their own).
    std::set<std::string, std::less<>> brokenAtlases;
    /// Every atlas, and those whose definitions say "shared": loaded for every scene.
    std::set<std::string, std::less<>> atlases;
    std::set<std::string, std::less<>> shared;
    /// The definitions' mistakes, as readArtNames reports them.
    ContentErrors mistakes;

    /// Whether a sprite of this name will exist once the art is loaded.
    bool accepts(std::string_view name) const;
    /// The atlas that makes the sprite `name` ("enemies/witch" for "enemies/witch/run_0"), or
    /// empty when no atlas does.
    std::string_view atlasOf(std::string_view name) const;
};

/// Reads every definition below `contentDir`/art; mistakes are appended to `errors`, with files
/// in that folder that are not definitions.
ArtNames readArtNames(const std::filesystem::path& contentDir, ContentErrors& errors);

/// readArtNames of `contentDir`, kept and read again only when a file of its art folder was
/// added, removed or changed since; nullptr when the folder has no art folder (its sprites then
/// come from elsewhere, and names are not checked). Safe to call from several threads.
std::shared_ptr<const ArtNames> artNamesFor(const std::filesystem::path& contentDir);

/// The sprite name check of render (engine/render/sprite_names.h) for content with art
/// definitions: a name they do not produce is refused, naming the folder it should come from.
std::optional<std::string> checkArtSpriteName(const std::filesystem::path& contentDir, std::string_view name);

/// Every mistake in the art definitions below `contentDir`/art: the content checker's part for art.
ContentErrors checkArt(const std::filesystem::path& contentDir);

}  // namespace engine::art
