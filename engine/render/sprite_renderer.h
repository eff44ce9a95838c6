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
    SpritePtr sprite;                      ///< Nothing is drawn while empty.
    Color color = Color::white();          ///< Multiplies the sprite; alpha fades it.
    bool flipX = false;                    ///< Mirrored left to right about the pivot.
    bool flipY = false;
    Material material = Material::Normal;
    std::string sortingLayer = "Default";  ///< A name from project.json's "sortingLayers".
    int sortingOrder = 0;                  ///< Higher draws later (in front) within the layer.

    /// The sprite's world-space bounds, or an empty rect without a sprite.
    Rect worldBounds() const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace engine
