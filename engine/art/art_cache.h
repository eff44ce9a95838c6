#pragma once
// Built atlases kept on disk between runs, so that a start after the first reads pixels instead
// of drawing them.
//
// One file per atlas, <folder>/<key as 16 hex digits>.art, where the key hashes the rasterizer's
// version, the atlas's name and the bytes of its definition file: an edited definition (a flipped
// "trim" too, as it is written there) or a new rasterizer gets a new file, and a file name never
// comes from content. A file is trusted only when every count and rectangle in it is in range
// and its checksum holds; anything else is treated as missing, so a damaged file is rebuilt and
// rewritten. Pixels are run-length coded (silhouettes are mostly runs of transparent and of solid
// pixels) and native-endian: the cache belongs to one device.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/built_atlas.h"

namespace engine::art {

class ArtCache {
public:
    /// Files go in `folder`, made on the first store; an empty path turns the cache off.
    explicit ArtCache(std::filesystem::path folder);

    /// The key of an atlas named `atlas` whose definition file holds `definition`.
    static std::uint64_t key(std::string_view atlas, std::string_view definition);

    bool enabled() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }
    /// Where the atlas of `key` is kept.
    std::filesystem::path fileFor(std::uint64_t key) const;

    /// The atlas stored under `key`, named `atlas`; nothing when there is none or the file is damaged.
    std::optional<BuiltAtlas> load(std::uint64_t key, const std::string& atlas) const;
    /// Writes `atlas` under `key` through a temporary file renamed into place, so that a reader
    /// never sees half a file. False, logged once, when it cannot be written.
    bool store(std::uint64_t key, const BuiltAtlas& atlas) const;
    /// Removes the cache files whose keys are not in `keep` (older builds of the atlases; a second
    /// content folder sharing the folder loses its builds too and has them made again).
    void prune(const std::vector<std::uint64_t>& keep) const;

private:
    std::filesystem::path folder_;
};

}  // namespace engine::art
