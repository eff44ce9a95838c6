/*
 * Names cache files by key and clears out those no longer wanted. pruneCacheFiles builds the names
 * to keep with cacheFileFor, so both must agree on the format.
 */
#include "engine/core/cache_files.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

fs::path cacheFileFor(const fs::path& folder, std::uint64_t key, std::string_view extension) {
    // Sixteen digits and the terminating zero; key 255 becomes 00000000000000ff.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    return folder / (std::string(name) + std::string(extension));
}

void pruneCacheFiles(const fs::path& folder, std::string_view extension, const std::vector<std::uint64_t>& keep) {
    std::vector<fs::path> kept;
    for (std::uint64_t k : keep) kept.push_back(cacheFileFor(folder, k, extension).filename());
    // Files are gathered first and removed after the loop, since changing a folder during
    // iteration may or may not show in the iterator.
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        const std::string text = name.string();
        // Only names a cache makes: 16 hex digits and the extension.
        const bool ours = text.size() == 16 + extension.size() && text.ends_with(extension) &&
                          text.find_first_not_of("0123456789abcdef") == 16;
        if (ours && std::find(kept.begin(), kept.end(), name) == kept.end()) stale.push_back(it->path());
    }
    // Errors are ignored: a file that cannot be removed simply stays.
    for (const fs::path& file : stale) fs::remove(file, ec);
}

}  // namespace engine
