#pragma once
// Small value types of the 2D physics: body types, constraints, layer masks and query hits.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Collider;

/// How a Rigidbody2D moves. Dynamic: by gravity, forces and contacts. Kinematic: only by its
/// velocity, pushing dynamic bodies and never pushed itself. Static: never moves by itself.
enum class BodyType : std::uint8_t { Dynamic, Kinematic, Static };

/// What a Rigidbody2D may not do. FreezeAll holds it exactly where its transform puts it.
enum class RigidbodyConstraints : std::uint8_t { None, FreezeRotation, FreezeAll };

/// A set of physics layers (indexes into project.json's "layers"), as a bit per layer. A
/// component with a LayerMask field includes engine/physics/physics_codecs.h where it reflects.
struct LayerMask {
    std::uint32_t bits = 0;

    /// Every layer.
    static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
    /// Only `layer` (0..31); an index outside that range gives the empty mask.
    static constexpr LayerMask only(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask{1u << layer} : LayerMask{};
    }

    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers : std::uint8_t { Ignore, Include };

/// What a ray or box cast found.
struct PhysicsHit {
    Collider* collider = nullptr;  ///< The collider hit; lives at least until the end of the frame.
    float distance = 0.0f;         ///< World units travelled along the direction; 0 for an overlap at the start.
    Vec2 point;                    ///< World point on the hit collider's surface.
    Vec2 normal;                   ///< Unit surface normal at `point`, facing the query; zero for a start overlap.
};

}  // namespace engine
