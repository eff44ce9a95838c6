#pragma once
// Draws a sprite at its object's transform: the player, enemies, scenery, shades.

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/registry.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    SpritePtr sprite;              ///< Nothing is drawn while empty.
    Color color = Color::white();  ///< Multiplies the sprite; alpha fades it.
    bool flipX = false;            ///< Mirrored left to right about the pivot.
    bool flipY = false;
    Material material = Material::Normal;
    std::string sortingLayer = "Default";  ///< A name from project.json's "sortingLayers".
    int sortingOrder = 0;                  ///< Higher draws later (in front) within the layer.

    /// The sprite's world-space bounds (flips and the transform applied), or an empty rect
    /// without a sprite.
    Rect worldBounds() const;
    /// The sprite's corners in the world, in the order of the texture's top left, top right,
    /// bottom right, bottom left. False (and `out` untouched) without a sprite.
    bool worldCorners(Vec2 out[4]) const;

    /// Whether the sprite was inside the main camera's view at the last visibility check. False
    /// while disabled and until the first check after being enabled.
    bool isVisible() const { return visible_; }

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<SpriteRenderer>& t);

private:
    friend class SpriteVisibility;
    bool visible_ = false;
};

}  // namespace engine
