#pragma once
// Where HUD objects sit on the screen. Layout is recomputed whenever it is asked for: HUD trees
// are small, and a rect worked out from the current fields and screen can never be stale.
//
// An object below a canvas without a HudRect of its own takes its parent's rect. A Canvas below
// another Canvas starts a tree of its own: it sorts by its own layer and order, and lays out in the
// screen, or, when it has a HudRect, in its parent's rect as any element would (so one element of
// a HUD can draw in front of something that covers the rest of it).
//
// Scale: an object's local scale (x, y) grows its rect about its pivot (about the middle for an
// object without a HudRect), and everything below it with it: a child's offsets, sizes, font size
// and hit padding are in its scaled parent's units, as in common UI toolkits. The sign of a scale
// is ignored (see hud_rect.h); a scale of 0 on either axis hides the object and its subtree:
// nothing drawn, nothing hit. A canvas that lays out in the screen fills it whatever its own
// scale; a nested canvas with a HudRect scales like any element and passes its scale on.

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/hud/canvas.h"
#include "engine/hud/hud_rect.h"

namespace engine {

struct HudPlacement {
    Canvas* canvas = nullptr;  ///< The canvas whose tree holds the object.
    Rect rect;                 ///< Screen pixels, origin at the top left; the object's own scale applied.
    /// Screen pixels per reference pixel inside the object, vertically (axisScale.y): what its
    /// text's em height follows.
    float scale = 1.0f;
    /// Screen pixels per reference pixel inside the object along x and y: its canvas's scale times
    /// the scales of the object and of its HUD ancestors. Its children's offsets and sizes and its
    /// hit padding are in these units.
    Vec2 axisScale{1.0f, 1.0f};

    /// False when a scale of 0 (on the object or above it) hides it: it is neither drawn nor hit.
    bool visible() const { return axisScale.x > 0.0f && axisScale.y > 0.0f; }
};

/// The object's rect on `screen` now, or nothing when no canvas is above it (or on it).
std::optional<HudPlacement> placeOnScreen(const GameObject& object, const Screen& screen);

/// Where `object` goes inside its parent, which `parent` places: by its HudRect, or on the
/// parent's rect when it has none, then scaled by its local scale. The object's own Canvas, if
/// any, is not looked at (placeOnScreen sees to nested canvases).
HudPlacement placeInParent(const GameObject& object, const HudPlacement& parent);

/// Calls `visit(GameObject&, const HudPlacement&)` for every object of `canvas`'s tree that is
/// active in the hierarchy and visible, in hierarchy order (parent before children, children in
/// order). A hidden object's subtree is skipped. `visit` must not change the hierarchy.
template <class Visit>
void forEachHudObject(Canvas& canvas, const Screen& screen, Visit&& visit) {
    struct Walk {
        Visit& visit;
        void operator()(GameObject& object, const HudPlacement& placed) {
            if (!placed.visible()) return;
            visit(object, placed);
            for (Transform* child : object.transform().children()) {
                GameObject& go = child->gameObject();
                if (!go.activeInHierarchy() || go.getComponent<Canvas>()) continue;
                (*this)(go, placeInParent(go, placed));
            }
        }
    };
    GameObject& root = canvas.gameObject();
    if (!root.activeInHierarchy()) return;
    if (const auto placed = placeOnScreen(root, screen)) Walk{visit}(root, *placed);
}

}  // namespace engine
