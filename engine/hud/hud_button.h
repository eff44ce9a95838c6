#pragma once
// A touch control on its object's HudRect: the d-pad, jump, attack, menu buttons. The HudSystem
// routes pointers to it; it draws nothing itself (give the object a HudImage for that).
//
// onPointerDown fires when the first pointer presses inside the hit area; onPointerUp when the
// last pointer holding it lifts, is cancelled, or slides out of the hit area; onClick when a
// pointer that pressed it lifts inside the hit area without having slid out in between.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/method_binding.h"
#include "engine/reflect/registry.h"

namespace engine {

class HudSystem;

class HudButton : public Component {
public:
    MethodBinding onClick;
    MethodBinding onPointerDown;
    MethodBinding onPointerUp;
    /// Off: still takes the touches that land on it (nothing below gets them) but fires nothing.
    bool interactable = true;
    /// Reference pixels by which the hit area reaches past the rect on every side, for thumbs.
    float hitPadding = 0.0f;

    /// True while at least one pointer (or the key of a HudNavigation) holds it.
    bool isPressed() const { return holders_ > 0; }
    /// Takes one hold on the button, as a pointer pressing it does (the HudSystem for a pointer,
    /// HudNavigation for the key that presses the focused button): the first hold fires
    /// onPointerDown. Every hold ends with exactly one release.
    void hold();
    /// Ends one hold: the last fires onPointerUp; then onClick fires when `click` (the press ended
    /// on the button, not slid off, let go or cancelled), also while other holds remain. Without a
    /// hold it does nothing.
    void release(bool click);
    /// Fires onClick and leaves the holds as they are: a tap that began and ended within one frame
    /// clicks at its lift, and its hold lasts until the next frame (HudSystem).
    void click();
    /// The hit area around `rect` (screen pixels) at `scale` screen pixels per reference pixel
    /// along x and y (HudPlacement::axisScale), so that the padding of a scaled button grows with it.
    Rect hitArea(const Rect& rect, Vec2 scale) const;

    static void reflect(TypeBuilder<HudButton>& t);

private:
    int holders_ = 0;  ///< Holds not yet released (pointers, a navigation key).
};

}  // namespace engine
