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
    PixelRect rect;
    Vec2 pivot{0.5f, 0.5f};  ///< As Sprite::pivot.
    float pixelsPerUnit = 100.0f;
    std::string animation;   ///< The animation it is a frame of ("run"), or empty for a static sprite.
    int frame = -1;          ///< Its index in the animation.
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
