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

/// Builds the part of `blueprint` under `node` (the node with everything below it) once more, as
/// one new root, the same way. References to nodes of the part reach the new objects; a reference
/// to a node n outside it reaches `outside[n]` (empty where that is nullptr or past the end).
GameObject* instantiateSubtree(World& world, const Blueprint& blueprint, int node,
                               const std::vector<GameObject*>& outside, const InstantiateOptions& options);

/// The node of `blueprint` that built `object`, found by the names along its path from its root:
/// the n-th object of a name among its siblings is the n-th node of that name among the file's.
/// -1 when the path leaves the file (an object made at run time, or one renamed on the way).
int blueprintNodeOf(const World& world, const Blueprint& blueprint, const GameObject& object);

/// The object of `world` built from each node of `blueprint`, matched as blueprintNodeOf does;
/// nullptr where there is none (destroyed, renamed or moved elsewhere).
std::vector<GameObject*> blueprintObjects(const World& world, const Blueprint& blueprint);

}  // namespace engine
