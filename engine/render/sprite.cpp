/*
 * Fills a new shared sprite; a scale that is not above zero becomes 100, so worldSize() has a
 * usable divisor.
 */
#include "engine/render/sprite.h"

namespace engine {

SpritePtr makeSprite(TexturePtr texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return s;
}

}  // namespace engine
