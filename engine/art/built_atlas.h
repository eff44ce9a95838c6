#pragma once
// What building an atlas gives: texture pages and the sprites on them, with enough about the
// animations to lay out review sheets. The same thing is read back from the art cache.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine::art {

struct AtlasSprite {
    std::string name;        ///< "player/run_3".
    int page = 0;            ///< Index into BuiltAtlas::pages.
    PixelRect rect;          ///< On the page.
    Vec2 pivot{0.5f, 0.5f};  ///< As Sprite::pivot, a fraction of `rect`.
    float pixelsPerUnit = 100.0f;
    std::string animation;  ///< The animation it is a frame of ("run"), or empty for a static sprite.
    int frame = -1;         ///< Its index in the animation.
    /// Where `rect`'s pixels were on the canvas the sprite was drawn on: x and y of its top left
    /// in canvas pixels (from the canvas's top left), the canvas's size in pixels and its pivot
    /// (a fraction of the canvas). A sprite that is not trimmed is its whole canvas: offset (0, 0),
    /// canvas size = rect size, canvasPivot = pivot.
    int offsetX = 0, offsetY = 0;
    int canvasWidth = 0, canvasHeight = 0;
    Vec2 canvasPivot{0.5f, 0.5f};

    bool trimmed() const { return rect.width != canvasWidth || rect.height != canvasHeight; }
};

struct AnimationInfo {
    std::string name;
    int frames = 0;
    float length = 0.0f;  ///< Seconds.
    bool loop = false;
};

struct BuiltAtlas {
    std::string name;
    std::vector<TexturePtr> pages;
    std::vector<AtlasSprite> sprites;       ///< Static sprites by name, then each animation's frames.
    std::vector<AnimationInfo> animations;  ///< By name.
};

}  // namespace engine::art
