#pragma once
// The layout of a HUD element relative to its parent's rect (the canvas's rect for top-level
// elements). Fractions and offsets have y pointing up, as art tools give them: anchor (0, 0) is
// the parent's bottom-left corner, (1, 1) its top-right, and a positive anchoredPosition.y moves
// the element up. Screen rects come out in screen pixels with the origin at the top left.
//
// Anchors that coincide pin the element's pivot to one point of the parent and `size` is its
// size. Anchors that differ stretch it along that axis: the element spans the anchors and `size`
// is added to that span (0 fills it, -40 leaves 20 reference pixels at each end).
//
// The object's local scale (x, y) then grows or shrinks the laid-out rect about its pivot, so a
// pop or a pulse stays put where the element is anchored. The sign is ignored: HUD rects stay
// upright and nothing is mirrored (a mirrored rect would have to mirror every child's anchors
// too, and no HUD of this game wants that). A scale of 0 on either axis hides the element.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"

namespace engine {

class HudRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< Fractions of the parent rect, 0..1, y up.
    Vec2 anchorMax{0.5f, 0.5f};  ///< Fractions of the parent rect, 0..1, y up.
    Vec2 pivot{0.5f, 0.5f};      ///< Fractions of this rect, y up; what anchoredPosition places.
    Vec2 anchoredPosition;       ///< Reference pixels from the anchors' point to the pivot, y up.
    Vec2 size{100.0f, 100.0f};   ///< Reference pixels: the size, or what is added to a stretched span.

    /// This element's rect in screen pixels (top-left origin) inside `parent` (same units), with
    /// `scale` screen pixels per reference pixel along x and y (the parent's units, its own scale
    /// included), then scaled by this object's local scale about the pivot. The result may have a
    /// negative size when a stretched span is shrunk past zero; such an element is neither drawn
    /// nor hit.
    Rect layoutIn(const Rect& parent, Vec2 scale) const;

    static void reflect(TypeBuilder<HudRect>& t);
};

/// How much bigger than laid out `object` is drawn on the HUD, along x and y: the magnitudes of
/// its transform's local scale (the sign is ignored, see above).
Vec2 hudScaleOf(const GameObject& object);

}  // namespace engine
