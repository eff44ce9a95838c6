#pragma once
// A rectangle collider: `size` in the object's local space, centred on `offset`.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider2D : public Collider {
public:
    Vec2 size{1.0f, 1.0f};  ///< Width and height in local units; both above 0.

    static void reflect(TypeBuilder<BoxCollider2D>& t);

protected:
    void emitShapes(const Affine2& toTarget, ShapeSink& sink) const override;
    bool geometryChanged() const override { return size != builtSize_; }
    void rememberGeometry() override { builtSize_ = size; }

private:
    Vec2 builtSize_;
};

}  // namespace engine
