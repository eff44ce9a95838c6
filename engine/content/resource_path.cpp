/*
 * Decides whether a resource path may be used, in two stages. checkResourcePath judges the text
 * alone, without touching the disk; resolveInside runs it first, then asks the file system where
 * the joined path really leads and refuses a place outside the root.
 */
#include "engine/content/resource_path.h"

#include <system_error>

namespace engine {

std::optional<std::string> checkResourcePath(std::string_view path) {
    if (path.empty()) return "the path is empty";
    // The second test catches drive prefixes such as "C:", which have no leading slash.
    if (path.front() == '/' || (path.size() > 1 && path[1] == ':')) return "absolute paths are not allowed";
    for (char c : path) {
        if (c == '\\') return "use '/' between the parts of a path, not '\\'";
        if (static_cast<unsigned char>(c) < 0x20) return "the path holds a control character";
    }
    std::size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, the part is empty and the path is refused.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return "the path has an empty part";
        if (part == "." || part == "..") return "'.' and '..' are not allowed in paths";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& root, std::string_view path,
                                                   std::string_view extension, std::string* why) {
    if (auto problem = checkResourcePath(path)) {
        if (why) *why = *problem;
        return std::nullopt;
    }
    std::filesystem::path file = root / std::filesystem::path(std::string(path) + std::string(extension));
    // A link inside the folder could still point out of it: compare the resolved locations.
    std::error_code ec;
    // weakly_canonical accepts a path whose tail does not exist, so a result from here does not
    // mean that the file is there.
    const auto realRoot = std::filesystem::weakly_canonical(root, ec);
    const auto realFile = ec ? file : std::filesystem::weakly_canonical(file, ec);
    if (ec) {
        if (why) *why = "cannot resolve the path: " + ec.message();
        return std::nullopt;
    }
    const auto rel = realFile.lexically_relative(realRoot);
    // With the root at /content and a link leading to /other/x, the relative path is ../other/x
    // and its first part gives it away.
    if (rel.empty() || *rel.begin() == "..") {
        if (why) *why = "the path leads outside the content folder";
        return std::nullopt;
    }
    return file;
}

}  // namespace engine
