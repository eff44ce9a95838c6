#pragma once
// Resource paths ("Prefabs/Other/HPPoint") name files inside the content folder, and only there.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Why `path` is not an acceptable resource path, or nothing when it is. Refused: empty paths,
/// absolute paths, "." and ".." segments, empty segments, backslashes and control characters.
std::optional<std::string> checkResourcePath(std::string_view path);

/// The file `root`/`path``extension` when `path` is acceptable and the result stays inside `root`
/// after following links; otherwise nothing, with the reason in `why`.
std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& root, std::string_view path,
                                                   std::string_view extension, std::string* why = nullptr);

}  // namespace engine
