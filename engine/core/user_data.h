#pragma once
// Where the player's files live and how they outlive the process: the per-user data folder, and
// the step that makes files written there permanent (nothing natively, a copy to IndexedDB in a
// browser). The settings store and the art and sound caches use it.

#include <filesystem>
#include <string_view>

namespace engine {

/// The per-user data folder for the app on this platform ($XDG_DATA_HOME/<app> or ~/.local/share/<app>;
/// ~/Library/Application Support/<app> on macOS). `app` is a single folder name. Never throws;
/// falls back to the temporary folder when no home folder is known.
std::filesystem::path defaultUserDataDir(std::string_view app);

/// Makes the regular files directly inside `folder` outlive the process (subfolders are left out:
/// they hold caches). Natively a written and synced file is on disk already, so this does nothing.
/// In a browser the file system lives in memory: the files are copied to IndexedDB, where the page
/// finds them at its next start; the copy finishes after the call returns, and a later call's copy
/// supersedes it.
void persistFolder(const std::filesystem::path& folder);

}  // namespace engine
