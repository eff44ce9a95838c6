#pragma once
// A throw-away content folder for tests that need broken or unusual files: write project.json,
// scenes and templates into it, then compile them with a library that knows the probes.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/reflect/registry.h"
#include "tests/support/probe.h"
#include "tests/support/temp_dir.h"

namespace content_tests {

/// A project with one scene "S", the tag "Enemy" and the layer "Ground".
inline constexpr std::string_view kProjectJson =
    R"({ "scenes": ["S"], "tags": ["Untagged", "Enemy"], "layers": ["Default", "Ground"] })";

class ProjectFolder {
public:
    explicit ProjectFolder(std::string_view projectJson = kProjectJson) {
        write("project.json", projectJson);
        std::filesystem::create_directories(root() / "scenes");
        std::filesystem::create_directories(root() / "resources");
    }

    /// The content folder's root.
    std::filesystem::path root() const { return dir_.path() / "content"; }
    /// The folder next to the content folder, for files that must stay out of reach.
    std::filesystem::path outside() const { return dir_.path() / "outside"; }

    /// Writes `text` to `relative` (below the root), creating folders on the way.
    void write(std::string_view relative, std::string_view text) const { writeFile(root() / relative, text); }

    static void writeFile(const std::filesystem::path& file, std::string_view text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        ASSERT_TRUE(out.good()) << "cannot write " << file;
    }

    /// The full name a content error gives for `relative`.
    std::string file(std::string_view relative) const { return (root() / relative).string(); }

private:
    testing_support::TempDir dir_;
};

/// A registry with Probe and SpecialProbe, and a library on a folder that reads through it.
struct Library {
    explicit Library(const std::filesystem::path& root) : content(root, registry) {
        testing_support::registerProbes(registry);
    }
    engine::TypeRegistry registry;
    engine::ContentLibrary content;
};

}  // namespace content_tests
