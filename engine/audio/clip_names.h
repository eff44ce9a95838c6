#pragma once
// The clip names that a content folder's sound definitions define, known without building a
// clip: what the content checker compares clip fields against.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace engine {

/// The names defined below `contentDir`/sounds, kept per folder and read again when a definition
/// file changes; nullptr when there is no sounds folder (then names are not checked).
std::shared_ptr<const std::set<std::string>> clipNamesFor(const std::filesystem::path& contentDir);

}  // namespace engine
