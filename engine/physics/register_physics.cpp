/*
 * Enters the body and collider components in the type registry under the names content uses for
 * them.
 */
#include "engine/physics/register_physics.h"

#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflect/registry.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& registry) {
    registry.add<Rigidbody2D>("Rigidbody2D");
    // PolygonCollider2D::reflect, for one, names Collider as its base, so the base has an entry of
    // its own.
    registry.add<Collider>("Collider");  // a base only: content names one of the shapes below
    registry.add<BoxCollider2D>("BoxCollider2D");
    registry.add<CircleCollider2D>("CircleCollider2D");
    registry.add<PolygonCollider2D>("PolygonCollider2D");
}

}  // namespace engine
