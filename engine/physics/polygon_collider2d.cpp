/*
 * Turns an outline of points into a collider shape and checks its size when it is read from
 * content. Points are mapped into the target's space and passed to the sink as one polygon.
 */
#include "engine/physics/polygon_collider2d.h"

#include "engine/physics/physics_codecs.h"

namespace engine {

namespace {

/// At least three points: anything less cannot enclose an area.
struct OutlineCodec {
    static FieldSetter<std::vector<Vec2>> compile(const nlohmann::json& j, CompileContext& ctx) {
        if (j.is_array() && j.size() < 3) {
            ctx.error("a polygon needs at least 3 points, found " + std::to_string(j.size()));
            return {};
        }
        return FieldCodec<std::vector<Vec2>>::compile(j, ctx);
    }
};

}  // namespace

void PolygonCollider2D::emitShapes(const Affine2& toTarget, ShapeSink& sink) const {
    // The codec guards content only; setPoints accepts a shorter outline, which then yields no
    // shape.
    if (points_.size() < 3) return;
    const Vec2 o = offset();
    std::vector<Vec2> mapped;
    mapped.reserve(points_.size());
    // The offset is added in local space, so it turns and scales with the object: offset (1, 0)
    // and point (0, 2) map (1, 2).
    for (const Vec2& p : points_) mapped.push_back(toTarget.apply(o + p));
    sink.polygon(mapped);
}

void PolygonCollider2D::reflect(TypeBuilder<PolygonCollider2D>& t) {
    t.base<Collider>().fieldWith<OutlineCodec>("points", &PolygonCollider2D::points_);
}

}  // namespace engine
