#pragma once
// Values derived from the files of a content folder (the sprite names of the art definitions,
// the clip names of the sound definitions), kept between compiles and derived again only when a
// file of the folder changes. Checking a name at every compile then costs a directory listing.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

/// What a folder's files look like on disk: paths, sizes and modification times, sorted.
struct FolderSignature {
    std::vector<std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>> files;
    bool operator==(const FolderSignature&) const = default;
};

/// The signature of every regular file below `folder`; nothing when the folder does not exist.
std::optional<FolderSignature> folderSignature(const std::filesystem::path& folder);

/// A T made from a folder by `make(folder)`, kept per folder until its signature changes.
template <class T>
class PerFolder {
public:
    /// nullptr when the folder does not exist.
    template <class Make>
    std::shared_ptr<const T> get(const std::filesystem::path& folder, Make make) {
        const auto signature = folderSignature(folder);
        if (!signature) return nullptr;
        std::lock_guard lock(mutex_);
        Entry& e = entries_[folder.lexically_normal()];
        if (!e.value || !(e.signature == *signature)) {
            e.value = std::make_shared<const T>(make(folder));
            e.signature = *signature;
        }
        return e.value;
    }

private:
    struct Entry {
        FolderSignature signature;
        std::shared_ptr<const T> value;
    };
    std::mutex mutex_;
    std::map<std::filesystem::path, Entry> entries_;
};

}  // namespace engine
