#pragma once
// A polygon collider: an outline of points in the object's local space (moved by `offset`), of
// either winding. A concave outline is split into convex pieces; it must not cross itself.

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class PolygonCollider2D : public Collider {
public:
    /// At least 3.
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points) { change(points_, std::move(points)); }

    static void reflect(TypeBuilder<PolygonCollider2D>& t);

protected:
    void emitShapes(const Affine2& toTarget, ShapeSink& sink) const override;
    bool geometryChanged() const override { return points_ != builtPoints_; }
    void rememberGeometry() override { builtPoints_ = points_; }

private:
    std::vector<Vec2> points_;
    std::vector<Vec2> builtPoints_;
};

}  // namespace engine
