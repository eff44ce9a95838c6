/*
 * Turns a sprite and its object's transform into four world corners, and those into the upright
 * box that the visibility check compares with the camera's view. Enabling puts the component into
 * the engine's TrackedSet, which SpriteVisibility walks, and disabling takes it out again.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tracked_set.h"
#include "engine/render/render_codecs.h"

namespace engine {

bool SpriteRenderer::worldCorners(Vec2 out[4]) const {
    if (!sprite) return false;
    const Vec2 size = sprite->worldSize();
    // Flipping mirrors about the pivot, which is the local origin.
    const float fx = flipX ? -1.0f : 1.0f;
    const float fy = flipY ? -1.0f : 1.0f;
    // x0 is the texture's left edge, not the smaller x. With a width of 2 and a pivot of 0.5, x0
    // is -1 and x1 is 1; flipped, they are 1 and -1, which mirrors the picture while the corner
    // order stays the same.
    const float x0 = -sprite->pivot.x * size.x * fx, x1 = x0 + size.x * fx;
    const float y0 = -sprite->pivot.y * size.y * fy, y1 = y0 + size.y * fy;
    const Affine2 m = transform().localToWorld();
    out[0] = m.apply({x0, y1});
    out[1] = m.apply({x1, y1});
    out[2] = m.apply({x1, y0});
    out[3] = m.apply({x0, y0});
    return true;
}

Rect SpriteRenderer::worldBounds() const {
    Vec2 c[4];
    if (!worldCorners(c)) return {};
    // A rotation or flip can make any corner the outermost, so all four are compared.
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::onEnable() { engine().service<TrackedSet<SpriteRenderer>>().add(this); }

void SpriteRenderer::onDisable() {
    // Silently: a switched-off sprite reports nothing further, and once back on it reports
    // visible again at the next check if it is in view.
    visible_ = false;
    engine().service<TrackedSet<SpriteRenderer>>().remove(this);
}

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("material", &SpriteRenderer::material)
        .fieldWith<SortingLayerName>("sortingLayer", &SpriteRenderer::sortingLayer)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace engine
