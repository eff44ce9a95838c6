#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tracked_set.h"
#include "engine/render/render_codecs.h"

namespace engine {

Rect SpriteRenderer::worldBounds() const {
    if (!sprite) return {};
    const Transform& t = transform();
    const Vec2 size = sprite->worldSize();
    const Vec2 lo{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
    const Vec2 hi{lo.x + size.x, lo.y + size.y};
    const Affine2 m = t.localToWorld();
    const Vec2 corners[4] = {m.apply(lo), m.apply({hi.x, lo.y}), m.apply(hi), m.apply({lo.x, hi.y})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::onEnable() { engine().service<TrackedSet<SpriteRenderer>>().add(this); }
void SpriteRenderer::onDisable() { engine().service<TrackedSet<SpriteRenderer>>().remove(this); }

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
