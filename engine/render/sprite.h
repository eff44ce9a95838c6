#pragma once
// A sprite: a named rectangle of a texture with a pivot and a scale in pixels per world unit.
// Sprites are values shared through SpritePtr; the sprite library holds them by name.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  ///< In texture pixels, origin at the top left.
    bool operator==(const PixelRect&) const = default;
};

struct Sprite {
    std::string name;
    TexturePtr texture;
    PixelRect rect;
    /// The point the sprite is placed and rotated by, as a fraction of its size from the bottom
    /// left: (0.5, 0.5) is the centre, (0.5, 0) the middle of the bottom edge.
    Vec2 pivot{0.5f, 0.5f};
    /// Texture pixels per world unit.
    float pixelsPerUnit = 100.0f;

    /// Size in world units.
    Vec2 worldSize() const {
        return {static_cast<float>(rect.width) / pixelsPerUnit, static_cast<float>(rect.height) / pixelsPerUnit};
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

/// A sprite of a whole texture or of a rectangle of it (run-time sprites, the procedural sky).
SpritePtr makeSprite(TexturePtr texture, PixelRect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                     std::string name = {});

}  // namespace engine
