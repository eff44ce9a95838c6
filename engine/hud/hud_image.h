#pragma once
// A picture or a solid rectangle filling its object's HudRect: button faces, icons, bar fills,
// the dim behind a menu.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"

namespace engine {

class HudImage : public Component {
public:
    SpritePtr sprite;              ///< Empty: a solid rectangle of `color`.
    Color color = Color::white();  ///< Multiplies the sprite; game code fades it through alpha.
    /// Shrinks the drawn rect to the sprite's aspect, centred in the element's rect.
    bool preserveAspect = false;
    /// Part shown, 0..1, from the left edge; the sprite is cut, not squeezed. A slider's fill.
    float fillAmount = 1.0f;
    /// Takes the touches that land on it, so that buttons drawn below it (a paused game's
    /// controls under a menu's backdrop) get none.
    bool blocksPointers = false;

    /// The item that draws this image in `rect` (screen pixels), or false when nothing would show:
    /// no area, nothing filled, or fully transparent.
    bool makeItem(const Rect& rect, DrawItem& out) const;

    static void reflect(TypeBuilder<HudImage>& t);
};

}  // namespace engine
