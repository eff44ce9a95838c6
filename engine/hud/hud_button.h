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

    /// True while at least one pointer holds it.
    bool isPressed() const { return holders_ > 0; }
    /// The hit area around `rect` (screen pixels) at `scale` screen pixels per reference pixel.
    Rect hitArea(const Rect& rect, float scale) const;

    static void reflect(TypeBuilder<HudButton>& t);

private:
    friend class HudSystem;
    int holders_ = 0;  ///< Pointers holding it; kept by the HudSystem.
};

}  // namespace engine
