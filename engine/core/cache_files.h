#pragma once
// The files of an on-disk cache: one per entry, named by its key, so that a file name never comes
// from content, and so that the files an older build of the game left behind can be told apart
// from the current ones and removed.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

/// <folder>/<key as 16 lower-case hex digits><extension> (extension with its dot: ".clip").
std::filesystem::path cacheFileFor(const std::filesystem::path& folder, std::uint64_t key, std::string_view extension);

/// Removes the files of `folder` named as cacheFileFor names them with `extension` whose key is not
/// in `keep`; every other file is left alone. A missing folder is no error.
void pruneCacheFiles(const std::filesystem::path& folder, std::string_view extension,
                     const std::vector<std::uint64_t>& keep);

}  // namespace engine
