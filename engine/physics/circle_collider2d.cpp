/*
 * Emits one circle. Its centre takes the full transform, but its radius only a single factor, so
 * it stays round.
 */
#include "engine/physics/circle_collider2d.h"

#include "engine/physics/physics_codecs.h"

namespace engine {

void CircleCollider2D::emitShapes(const Affine2& toTarget, ShapeSink& sink) const {
    sink.circle(toTarget.apply(offset()), radius_ * radiusScale(toTarget));
}

void CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& t) {
    t.base<Collider>().fieldWith<PositiveFloat>("radius", &CircleCollider2D::radius_);
}

}  // namespace engine
