#include "engine/content/project_settings.h"

#include <algorithm>

#include "engine/content/json_file.h"
#include "engine/content/resource_path.h"

namespace engine {

int ProjectSettings::buildIndex(std::string_view scene) const {
    auto it = std::find(scenes.begin(), scenes.end(), scene);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

int ProjectSettings::sortingLayerIndex(std::string_view name) const {
    auto it = std::find(sortingLayers.begin(), sortingLayers.end(), name);
    return it == sortingLayers.end() ? -1 : static_cast<int>(it - sortingLayers.begin());
}

bool ProjectSettings::hasTag(std::string_view tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

int ProjectSettings::layerIndex(std::string_view name) const {
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

namespace {

// Reads a list of distinct, non-empty names at "/key".
bool readNames(const nlohmann::json& root, const char* key, std::vector<std::string>& out, const std::string& file,
               ContentErrors& errors) {
    if (!root.contains(key)) return true;
    const auto& list = root[key];
    if (!list.is_array()) {
        errors.push_back({file, std::string("/") + key, "expected a list of names"});
        return false;
    }
    bool ok = true;
    // A built-in first entry ("Untagged", "Default") may be listed once more in the file.
    const bool hasBuiltIn = !out.empty();
    bool sawBuiltIn = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = std::string("/") + key + "/" + std::to_string(i);
        if (!list[i].is_string() || list[i].get<std::string>().empty()) {
            errors.push_back({file, place, "expected a non-empty name"});
            ok = false;
            continue;
        }
        const std::string name = list[i].get<std::string>();
        if (std::find(out.begin(), out.end(), name) != out.end()) {
            if (hasBuiltIn && name == out.front() && !sawBuiltIn) {
                sawBuiltIn = true;
            } else {
                errors.push_back({file, place, "'" + name + "' is listed twice"});
                ok = false;
            }
            continue;
        }
        out.push_back(name);
    }
    return ok;
}

}  // namespace

bool ProjectSettings::load(const std::filesystem::path& file, ProjectSettings& out, ContentErrors& errors) {
    const std::string name = file.string();
    out = ProjectSettings{};
    if (!readJsonFile(file, out.raw, errors)) return false;
    if (!out.raw.is_object()) {
        errors.push_back({name, "", "expected an object"});
        return false;
    }
    bool ok = true;
    if (out.raw.contains("title")) {
        const auto& title = out.raw["title"];
        if (title.is_string() && !title.get<std::string>().empty()) {
            out.title = title.get<std::string>();
        } else {
            errors.push_back({name, "/title", "expected a non-empty name"});
            ok = false;
        }
    }
    out.scenes.clear();
    ok = readNames(out.raw, "scenes", out.scenes, name, errors) && ok;
    ok = readNames(out.raw, "tags", out.tags, name, errors) && ok;
    // "Default" must stay layer 0: a list that starts elsewhere is an error, not a silent shift.
    if (out.raw.contains("layers") && out.raw["layers"].is_array() && !out.raw["layers"].empty() &&
        out.raw["layers"][0] != "Default") {
        errors.push_back({name, "/layers/0", "the first layer must be \"Default\""});
        ok = false;
    }
    ok = readNames(out.raw, "layers", out.layers, name, errors) && ok;
    if (out.raw.contains("sortingLayers")) {
        // Listed back to front; "Default" need not come first, but must be somewhere.
        out.sortingLayers.clear();
        ok = readNames(out.raw, "sortingLayers", out.sortingLayers, name, errors) && ok;
        if (std::find(out.sortingLayers.begin(), out.sortingLayers.end(), "Default") == out.sortingLayers.end()) {
            errors.push_back({name, "/sortingLayers", "the sorting layers must include \"Default\""});
            ok = false;
        }
    }
    if (out.layers.size() > 32) {
        errors.push_back({name, "/layers", "at most 32 layers"});
        ok = false;
    }
    if (out.scenes.empty()) {
        errors.push_back({name, "/scenes", "the project lists no scenes"});
        ok = false;
    }
    for (std::size_t i = 0; i < out.scenes.size(); ++i) {
        if (auto problem = checkResourcePath(out.scenes[i]); problem || out.scenes[i].find('/') != std::string::npos) {
            errors.push_back({name, "/scenes/" + std::to_string(i), "'" + out.scenes[i] + "' is not a usable scene name"});
            ok = false;
        }
    }
    return ok;
}

}  // namespace engine
