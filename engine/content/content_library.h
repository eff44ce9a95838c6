#pragma once
// The content folder: the project file, scene files and templates under their resource paths,
// each compiled once and kept.
//
//   content/project.json                         scene order, tags, layers
//   content/scenes/<name>.json                   a scene
//   content/resources/<resource path>.json       a template ("Prefabs/Other/HPPoint")

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/blueprint.h"
#include "engine/content/content_error.h"
#include "engine/content/project_settings.h"

namespace engine {

class TypeRegistry;

class ContentLibrary {
public:
    ContentLibrary(std::filesystem::path root, const TypeRegistry& registry);

    /// Reads content/project.json. Until it succeeds the project is empty (no scenes).
    bool loadProject(ContentErrors& errors);
    const ProjectSettings& project() const { return project_; }
    const std::filesystem::path& root() const { return root_; }
    const TypeRegistry& registry() const { return registry_; }

    /// The compiled scene, or nullptr with the reasons appended to `errors`. Kept after the first call.
    std::shared_ptr<const Blueprint> scene(std::string_view name, ContentErrors& errors);
    /// The compiled template at a resource path, or nullptr with the reasons. Kept after the first call.
    std::shared_ptr<const Blueprint> getTemplate(std::string_view resourcePath, ContentErrors& errors);
    /// What `blueprint` needs with what every template it names needs, followed through the
    /// templates those name in turn (compiling them now when they were not yet). A template that
    /// does not compile adds nothing: its errors are reported when it is instantiated.
    ResourceNeeds needsOf(const Blueprint& blueprint);
    /// Whether a template file exists at `resourcePath`, without compiling it.
    bool templateExists(std::string_view resourcePath, std::string* why = nullptr) const;

    /// Resource paths of every template file, sorted.
    std::vector<std::string> templatePaths() const;
    /// Names of every scene file, sorted.
    std::vector<std::string> sceneFiles() const;

    /// Forgets compiled files, so that edits on disk are read again.
    void clearCache();

private:
    struct Entry {
        std::shared_ptr<const Blueprint> blueprint;
        ContentErrors errors;  ///< Kept so a failed file reports the same errors every time.
    };

    std::filesystem::path root_;
    const TypeRegistry& registry_;
    ProjectSettings project_;
    std::map<std::string, Entry, std::less<>> scenes_;
    std::map<std::string, Entry, std::less<>> templates_;
    std::set<std::string, std::less<>> compiling_;  ///< Templates being compiled: a cycle guard.
};

}  // namespace engine
