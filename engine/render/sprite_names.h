#pragma once
// Which sprite names a content folder will have once its art is loaded. Render draws sprites but
// does not make them: the art library (above render) knows the names its definitions produce and
// installs its check here when the engine's types are registered, so that a sprite field naming
// a sprite no definition makes is an error of the content file instead of an empty sprite later.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Checks `name` against the sprites that the content folder `contentRoot` will have: nullopt
/// when the name will exist or cannot be judged (the folder has no art, or its art has
/// mistakes of its own), else the message to report. Safe to call from several threads.
using SpriteNameCheck = std::optional<std::string> (*)(const std::filesystem::path& contentRoot, std::string_view name);

/// Installs the check that sprite fields use from now on (nullptr: every name is accepted).
void setSpriteNameCheck(SpriteNameCheck check);

/// What the installed check says of `name`; nullopt when none is installed.
std::optional<std::string> checkSpriteName(const std::filesystem::path& contentRoot, std::string_view name);

}  // namespace engine
