#pragma once
// A rectangle collider: `size` in the object's local space, centred on `offset`.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider2D : public Collider {
public:
    /// Width and height in local units; both above 0.
    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { change(size_, size); }

    static void reflect(TypeBuilder<BoxCollider2D>& t);

protected:
    void emitShapes(const Affine2& toTarget, ShapeSink& sink) const override;
    bool geometryChanged() const override { return size_ != builtSize_; }
    void rememberGeometry() override { builtSize_ = size_; }

private:
    Vec2 size_{1.0f, 1.0f};
    Vec2 builtSize_;
};

}  // namespace engine
