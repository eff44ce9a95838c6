#pragma once
// One frame's drawing, world sprites and HUD elements together, in one order: by sorting layer
// (back to front, as listed in project.json), then by order within the layer, then by the order
// the items were added. A world sprite on "UI" with order 1000 therefore draws above a HUD
// canvas on "UI" with order 0.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

/// How a sprite's pixels are coloured.
enum class Material {
    Normal,  ///< texture x colour
    Flat,    ///< the texture's shape filled with the colour (hit flashes, blinks)
};

struct DrawItem {
    int layer = 0;                     ///< Sorting layer index (ProjectSettings::sortingLayerIndex).
    int order = 0;                     ///< Sorting order within the layer.
    const Texture* texture = nullptr;  ///< nullptr draws a solid quad of `color`.
    Rect source;                       ///< Texels of `texture` to draw.
    Vec2 corners[4];                   ///< Screen pixels: top left, top right, bottom right, bottom left.
    Color color = Color::white();
    Material material = Material::Normal;
};

class DrawList {
public:
    void clear() { items_.clear(); }
    void add(const DrawItem& item) { items_.push_back(item); }
    /// Sorts into drawing order; ties keep the order of add().
    void sort();
    const std::vector<DrawItem>& items() const { return items_; }

private:
    std::vector<DrawItem> items_;
};

/// Anything that puts items into the frame's draw list: the world's sprites, the HUD, particles.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    virtual void collect(DrawList& list) = 0;
};

}  // namespace engine
