#pragma once
// Turns the JSON of a scene or template file into a Blueprint, reporting every mistake with the
// file and the JSON pointer of the place.
//
// An object is written as
//     { "name": "Player", "tag": "Player", "layer": "Player", "active": true,
//       "position": [0, 1, 0], "rotation": 0, "scale": [1, 1, 1],
//       "components": [ { "type": "PlayerMovement", "enabled": true, "moveSpeed": 5 } ],
//       "children": [ ... ] }
// and an instance of a template as the same object with "template": "Prefabs/Enemies/Enemy_0".
// A field whose name is one of the entry's own keys ("type", "enabled") goes in a "fields"
// object of the entry: { "type": "PlayerAttacker", "fields": { "type": 1 } }.
// In an instance, "components" entries override the fields of the template's components of that
// type (the n-th entry of a type matches the n-th such component) and add the others, and
// "children" entries override the template's children of that name or add new children.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/blueprint.h"
#include "engine/content/compile_context.h"
#include "engine/content/content_error.h"

namespace engine {

class ContentLibrary;

class BlueprintCompiler final : public CompileContext {
public:
    BlueprintCompiler(ContentLibrary& library, std::string file, ContentErrors& errors);

    /// The deepest an object may sit below its root, counting the objects of template instances.
    /// The game's deepest is 5; the bound keeps hostile files from exhausting the stack of the
    /// compiler and of everything that walks the hierarchy later.
    static constexpr int kMaxObjectDepth = 64;

    /// A scene file: { "objects": [ ... ] }. Returns nullptr when anything is wrong.
    std::shared_ptr<Blueprint> compileScene(const nlohmann::json& root);
    /// A template file: one object, the root, named `rootName` (the file's name).
    std::shared_ptr<Blueprint> compileTemplate(const nlohmann::json& root, const std::string& rootName);

    // CompileContext
    int resolveObject(std::string_view path) override;
    const TypeInfo* componentOn(int node, std::string_view typeName) override;
    bool hasComponent(int node, std::type_index type, std::string_view displayName) override;
    bool templateExists(std::string_view resourcePath) override;
    void needs(std::string_view kind, std::string_view name) override;
    const TypeRegistry& registry() const override;
    const ProjectSettings& project() const override;
    std::filesystem::path contentRoot() const override;

private:
    struct PendingFields {
        int node;
        std::size_t component;
        const nlohmann::json* entry;
        Path pointer;
    };

    int addNode(int parent, std::string name);
    int depthOf(int node) const;
    int treeHeight(const Blueprint& tpl) const;
    int buildObject(const nlohmann::json& entry, int parent);
    int copyTemplate(const Blueprint& tpl, int parent);
    void applyEntry(const nlohmann::json& entry, int node, bool isTemplateRoot);
    void applyComponents(const nlohmann::json& list, int node);
    void applyChildren(const nlohmann::json& list, int node);
    void compileFields();
    std::string nodePath(int node) const;

    ContentLibrary& library_;
    bool isTemplate_ = false;
    Blueprint bp_;
    std::vector<PendingFields> pending_;
    int currentNode_ = -1;
};

}  // namespace engine
