#pragma once
// Where HUD objects sit on the screen. Layout is recomputed whenever it is asked for: HUD trees
// are small, and a rect worked out from the current fields and screen can never be stale.
//
// An object below a canvas without a HudRect of its own takes its parent's rect. A Canvas below
// another Canvas starts a tree of its own: it sorts by its own layer and order, and lays out in the
// screen, or, when it has a HudRect, in its parent's rect as any element would (so one element of
// a HUD can draw in front of something that covers the rest of it).

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/hud/canvas.h"
#include "engine/hud/hud_rect.h"

namespace engine {

struct HudPlacement {
    Canvas* canvas = nullptr;  ///< The canvas whose tree holds the object.
    Rect rect;                 ///< Screen pixels, origin at the top left.
    float scale = 1.0f;        ///< Screen pixels per reference pixel.
};

/// The object's rect on `screen` now, or nothing when no canvas is above it (or on it).
std::optional<HudPlacement> placeOnScreen(const GameObject& object, const Screen& screen);

/// Calls `visit(GameObject&, const Rect&)` for every object of `canvas`'s tree that is active in
/// the hierarchy, in hierarchy order (parent before children, children in order), each with its
/// screen rect. Pass `scale` = canvas.scaleFor(screen). `visit` must not change the hierarchy.
template <class Visit>
void forEachHudObject(Canvas& canvas, const Screen& screen, float scale, Visit&& visit) {
    struct Walk {
        float scale;
        Visit& visit;
        void operator()(GameObject& object, const Rect& parentRect, bool root) {
            if (!object.activeInHierarchy()) return;
            if (!root && object.getComponent<Canvas>()) return;
            Rect rect = parentRect;
            if (!root)
                if (const HudRect* r = object.getComponent<HudRect>()) rect = r->layoutIn(parentRect, scale);
            visit(object, rect);
            for (Transform* child : object.transform().children()) (*this)(child->gameObject(), rect, false);
        }
    };
    Walk{scale, visit}(canvas.gameObject(), canvas.rootRect(screen), true);
}

}  // namespace engine
