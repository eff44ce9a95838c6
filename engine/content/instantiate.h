#pragma once
// Building objects from a compiled blueprint.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/blueprint.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;
class World;

struct InstantiateOptions {
    Transform* parent = nullptr;    ///< Where the roots go; nullptr for the scene root.
    std::optional<Vec3> position;   ///< World position of the (first) root instead of its own.
    std::optional<float> rotation;  ///< World rotation of the (first) root, degrees.
    std::string_view nameSuffix;    ///< Appended to root names: "(Clone)" for templates.
};

/// Creates every object of `blueprint`, sets all fields, then activates the roots so that
/// onEnable runs with every field and reference in place. Start runs later, in the next frame.
/// Returns the new root objects in order.
std::vector<GameObject*> instantiateBlueprint(World& world, const Blueprint& blueprint,
                                              const InstantiateOptions& options);

}  // namespace engine
