#pragma once
// The project file content/project.json: the scene build order, the tags and the physics
// layers, the sorting layers. Engine parts with sections of their own (the collision matrix)
// read them from `raw`.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"

namespace engine {

struct ProjectSettings {
    /// The game's name as players see it: the window's title, the browser host's log lines.
    std::string title = "game";
    /// Scene names in build order; a scene's build index is its position here.
    std::vector<std::string> scenes;
    /// Known tags; "Untagged" is always among them.
    std::vector<std::string> tags{"Untagged"};
    /// Physics layer names by index (at most 32); layer 0 is "Default".
    std::vector<std::string> layers{"Default"};
    /// Sorting layers for drawing, back to front; "Default" is always among them.
    std::vector<std::string> sortingLayers{"Default"};
    /// The whole file, for sections that other parts of the engine read.
    nlohmann::json raw;

    /// Build index of a scene, or -1.
    int buildIndex(std::string_view scene) const;
    bool hasTag(std::string_view tag) const;
    /// Index of a layer name, or -1.
    int layerIndex(std::string_view name) const;
    /// Position of a sorting layer (back to front), or -1.
    int sortingLayerIndex(std::string_view name) const;

    /// Reads `file`; errors name the file and the place.
    static bool load(const std::filesystem::path& file, ProjectSettings& out, ContentErrors& errors);
};

}  // namespace engine
