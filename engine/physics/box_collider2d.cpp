/*
 * Emits a rectangle as four corners, counter-clockwise in local space. Each corner goes through
 * the transform by itself, so rotation, uneven scale and skew all reach the emitted polygon.
 */
#include "engine/physics/box_collider2d.h"

#include "engine/physics/physics_codecs.h"

namespace engine {

void BoxCollider2D::emitShapes(const Affine2& toTarget, ShapeSink& sink) const {
    const Vec2 h = size_ * 0.5f;
    const Vec2 o = offset();
    sink.polygon({toTarget.apply(o + Vec2{-h.x, -h.y}), toTarget.apply(o + Vec2{h.x, -h.y}),
                  toTarget.apply(o + Vec2{h.x, h.y}), toTarget.apply(o + Vec2{-h.x, h.y})});
}

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) {
    t.base<Collider>().fieldWith<PositiveSize>("size", &BoxCollider2D::size_);
}

}  // namespace engine
