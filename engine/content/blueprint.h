#pragma once
// A compiled scene or template: the tree of objects to build, with every field value already
// checked and turned into a setter. Instantiating a blueprint parses nothing.

#include <string>
#include <vector>

#include "engine/content/resource_needs.h"
#include "engine/core/math.h"
#include "engine/reflect/type_info.h"

namespace engine {

struct FieldSetting {
    const FieldInfo* field = nullptr;
    FieldApplier apply;
    int nodeBase = 0;  ///< Added to the node indexes of references made by `apply`.
};

struct ComponentPlan {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSetting> fields;
};

struct NodePlan {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    float rotation = 0.0f;
    Vec3 scale{1, 1, 1};
    int parent = -1;  ///< Index into Blueprint::nodes, or -1 for a root.
    std::vector<int> children;
    std::vector<ComponentPlan> components;
};

struct Blueprint {
    std::string source;           ///< The file it was compiled from.
    std::vector<NodePlan> nodes;  ///< Parents come before their children.
    /// What its values name outside the file, with what the templates it instances name (the
    /// templates its template fields name are listed, not followed: ContentLibrary::needsOf).
    ResourceNeeds needs;
    std::vector<int> roots() const;
};

}  // namespace engine
