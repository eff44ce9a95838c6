#pragma once
// Whole-file writes that a reader never sees half done: the bytes go to a temporary file beside
// the target, which is then renamed over it (a rename within one folder is atomic), so a crash or
// a full disk leaves either the old file or the new one, never a torn one.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

/// Writes `parts` one after another as the whole content of `file`, through "<file>.tmp<pid>" (the
/// process id keeps two games started at once out of each other's temporary file). The folder
/// must exist. Returns an empty string on success, else what failed; the temporary file is gone
/// either way.
std::string writeFileAtomically(const std::filesystem::path& file, std::span<const std::span<const std::byte>> parts);

/// The same for one block of bytes.
std::string writeFileAtomically(const std::filesystem::path& file, std::span<const std::byte> bytes);

}  // namespace engine
