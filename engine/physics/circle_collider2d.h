#pragma once
// A circle collider of `radius` around `offset`; a non-uniform scale takes the larger axis.

#include "engine/physics/collider.h"

namespace engine {

class CircleCollider2D : public Collider {
public:
    float radius = 0.5f;  ///< Local units; above 0.

    static void reflect(TypeBuilder<CircleCollider2D>& t);

protected:
    void emitShapes(const Affine2& toTarget, ShapeSink& sink) const override;
    bool geometryChanged() const override { return radius != builtRadius_; }
    void rememberGeometry() override { builtRadius_ = radius; }

private:
    float builtRadius_ = 0.0f;
};

}  // namespace engine
