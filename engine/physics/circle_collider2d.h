#pragma once
// A circle collider of `radius` around `offset`; a non-uniform scale takes the larger axis.

#include "engine/physics/collider.h"

namespace engine {

class CircleCollider2D : public Collider {
public:
    /// Local units; above 0.
    float radius() const { return radius_; }
    void setRadius(float radius) { change(radius_, radius); }

    static void reflect(TypeBuilder<CircleCollider2D>& t);

protected:
    void emitShapes(const Affine2& toTarget, ShapeSink& sink) const override;
    bool geometryChanged() const override { return radius_ != builtRadius_; }
    void rememberGeometry() override { builtRadius_ = radius_; }

private:
    float radius_ = 0.5f;
    float builtRadius_ = 0.0f;
};

}  // namespace engine
