/*
 * Reads the project file into a ProjectSettings and answers lookups on the lists it holds. load
 * starts from the built-in defaults, parses the JSON into raw, then fills the title and the name
 * lists through one JsonReader, so one pass can report several mistakes. readNames appends to
 * whatever its list already holds, which is why load clears some lists first and leaves the
 * built-in entry in others. Lookups are linear searches by exact name, and positions in the lists
 * serve as the indices.
 */
#include "engine/content/project_settings.h"

#include <algorithm>

#include "engine/content/json_file.h"
#include "engine/content/json_reader.h"
#include "engine/content/resource_path.h"

namespace engine {

// Gives the first match; once load has succeeded the names are distinct, so it is the sole one.
int ProjectSettings::buildIndex(std::string_view scene) const {
    auto it = std::find(scenes.begin(), scenes.end(), scene);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

int ProjectSettings::sortingLayerIndex(std::string_view name) const {
    auto it = std::find(sortingLayers.begin(), sortingLayers.end(), name);
    return it == sortingLayers.end() ? -1 : static_cast<int>(it - sortingLayers.begin());
}

bool ProjectSettings::hasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

int ProjectSettings::layerIndex(std::string_view name) const {
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

namespace {

// Reads a list of distinct, non-empty names at "/key".
bool readNames(const nlohmann::json& root, const char* key, std::vector<std::string>& out, JsonReader& r) {
    // The error count on entry lets the result speak for this list alone, even if earlier sections
    // had errors.
    const std::size_t before = r.errorCount();
    // A built-in first entry ("Untagged", "Default") may be listed once more in the file.
    const bool hasBuiltIn = !out.empty();
    // Allows for one repeat of the built-in entry: with out holding "Default", the list
    // ["Default", "Player"] ends as Default 0, Player 1, while a second "Default" in the file is
    // reported as a duplicate.
    bool sawBuiltIn = false;
    r.member(root, key, [&](const nlohmann::json& list) {
        r.eachElement(list, "a list of names", [&](std::size_t, const nlohmann::json& item) {
            if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
                r.expected("a non-empty name", item);
                // Leaves the callback for this entry alone; a bad name is reported and not stored.
                return;
            }
            const std::string& name = item.get_ref<const std::string&>();
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
            else if (hasBuiltIn && name == out.front() && !sawBuiltIn) sawBuiltIn = true;
            else r.error("'" + name + "' is listed twice");
        });
    });
    return r.errorCount() == before;
}

}  // namespace

bool ProjectSettings::load(const std::filesystem::path& file, ProjectSettings& out, ContentErrors& errors) {
    // Resetting first keeps entries of an earlier load from mixing in. After a failure out holds
    // whatever was read up to then, so callers must go by the result.
    out = ProjectSettings{};
    if (!readJsonFile(file, out.raw, errors)) return false;
    JsonReader r(file.string(), errors);
    if (!r.isObject(out.raw)) return false;
    r.member(out.raw, "title", [&](const nlohmann::json& title) {
        if (title.is_string() && !title.get_ref<const std::string&>().empty()) out.title = title.get<std::string>();
        else r.expected("a non-empty name", title);
    });
    // No scene is built in, so the list must be empty before reading for the first name in the
    // file to get build index 0.
    out.scenes.clear();
    readNames(out.raw, "scenes", out.scenes, r);
    readNames(out.raw, "tags", out.tags, r);
    // "Default" must stay layer 0: a list that starts elsewhere is an error, not a silent shift.
    if (out.raw.contains("layers") && out.raw["layers"].is_array() && !out.raw["layers"].empty() &&
        out.raw["layers"][0] != "Default") {
        JsonReader::Scope layers(r, "layers");
        JsonReader::Scope first(r, std::size_t{0});
        r.error("the first layer must be \"Default\"");
    }
    readNames(out.raw, "layers", out.layers, r);
    if (out.raw.contains("sortingLayers")) {
        // Listed back to front; "Default" need not come first, but must be somewhere.
        out.sortingLayers.clear();
        // The list was emptied, so "Default" takes its place from the file: ["Back", "Default",
        // "Front"] puts it at 1. Without the key the built-in single entry stays.
        readNames(out.raw, "sortingLayers", out.sortingLayers, r);
        if (std::find(out.sortingLayers.begin(), out.sortingLayers.end(), "Default") == out.sortingLayers.end()) {
            JsonReader::Scope at(r, "sortingLayers");
            r.error("the sorting layers must include \"Default\"");
        }
    }
    // The count includes the built-in "Default", so valid indices run from 0 to 31.
    if (out.layers.size() > 32) {
        JsonReader::Scope at(r, "layers");
        r.error("at most 32 layers");
    }
    if (out.scenes.empty()) {
        JsonReader::Scope at(r, "scenes");
        r.error("the project lists no scenes");
    }
    for (std::size_t i = 0; i < out.scenes.size(); ++i) {
        // Scene names are held to more than resource paths are: "Levels/One" passes
        // checkResourcePath but is refused here for its slash.
        if (auto problem = checkResourcePath(out.scenes[i]); problem || out.scenes[i].find('/') != std::string::npos) {
            JsonReader::Scope scenes(r, "scenes");
            JsonReader::Scope at(r, i);
            r.error("'" + out.scenes[i] + "' is not a usable scene name");
        }
    }
    return !r.failed();
}

}  // namespace engine
