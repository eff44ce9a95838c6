#include "engine/art/art_names.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <tuple>
#include <vector>

#include "engine/art/art_definition.h"

namespace engine::art {

namespace fs = std::filesystem;

bool ArtNames::accepts(std::string_view name) const {
    if (sprites.contains(name)) return true;
    // The atlas is everything before the last '/': "enemies/witch/run_0" is in "enemies/witch".
    const std::size_t slash = name.rfind('/');
    return slash != std::string_view::npos && brokenAtlases.contains(name.substr(0, slash));
}

ArtNames readArtNames(const fs::path& contentDir, ContentErrors& errors) {
    ArtNames names;
    std::vector<fs::path> strays;
    for (const AtlasFile& file : findAtlasFiles(contentDir, &strays)) {
        std::ifstream in(file.path, std::ios::binary);
        ContentErrors own;
        if (!in) {
            own.push_back({file.path.string(), "", "cannot open the file"});
        } else {
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const AtlasDefinition atlas = parseAtlas(text, file.atlas, file.path.string(), own);
            for (std::string& n : spriteNames(atlas)) names.sprites.insert(std::move(n));
        }
        if (!own.empty()) names.brokenAtlases.insert(file.atlas);
        errors.insert(errors.end(), own.begin(), own.end());
    }
    for (const fs::path& stray : strays)
        errors.push_back({stray.string(), "", "not an art definition: the files of the art folder are .json atlases"});
    return names;
}

namespace {

// What the art folder looks like on disk; a different signature means the names must be read again.
struct Signature {
    std::vector<std::tuple<std::string, std::uintmax_t, fs::file_time_type>> files;
    bool operator==(const Signature&) const = default;
};

std::optional<Signature> signatureOf(const fs::path& contentDir) {
    const fs::path folder = contentDir / kArtFolder;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    Signature s;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const auto size = it->file_size(fileEc);
        const auto time = it->last_write_time(fileEc);
        s.files.emplace_back(it->path().string(), size, time);
    }
    std::sort(s.files.begin(), s.files.end());
    return s;
}

struct Cached {
    Signature signature;
    std::shared_ptr<const ArtNames> names;
};

}  // namespace

std::shared_ptr<const ArtNames> artNamesFor(const fs::path& contentDir) {
    static std::mutex mutex;
    static std::map<fs::path, Cached> cache;
    const auto signature = signatureOf(contentDir);
    if (!signature) return nullptr;
    std::lock_guard lock(mutex);
    auto& entry = cache[contentDir.lexically_normal()];
    if (!entry.names || !(entry.signature == *signature)) {
        ContentErrors ignored;  // the checker reports them through checkArt
        entry.names = std::make_shared<const ArtNames>(readArtNames(contentDir, ignored));
        entry.signature = *signature;
    }
    return entry.names;
}

ContentErrors checkArt(const fs::path& contentDir) {
    ContentErrors errors;
    readArtNames(contentDir, errors);
    return errors;
}

}  // namespace engine::art
