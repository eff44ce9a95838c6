/*
 * Records the path, size and modification time of a folder's regular files, so that two listings
 * can be compared to detect a change.
 */
#include "engine/content/folder_signature.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::optional<FolderSignature> folderSignature(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    FolderSignature s;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Has its own code, so trouble with one file does not end the walk.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const auto size = it->file_size(fileEc);
        const auto time = it->last_write_time(fileEc);
        s.files.emplace_back(it->path().string(), size, time);
    }
    // Unsorted, the same files could compare as different.
    std::sort(s.files.begin(), s.files.end());
    return s;
}

}  // namespace engine
