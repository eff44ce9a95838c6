#include "engine/hud/hud_button.h"

namespace engine {

Rect HudButton::hitArea(const Rect& rect, float scale) const {
    const float pad = hitPadding * scale;
    return {rect.x - pad, rect.y - pad, rect.width + 2.0f * pad, rect.height + 2.0f * pad};
}

void HudButton::reflect(TypeBuilder<HudButton>& t) {
    t.field("onClick", &HudButton::onClick)
        .field("onPointerDown", &HudButton::onPointerDown)
        .field("onPointerUp", &HudButton::onPointerUp)
        .field("interactable", &HudButton::interactable)
        .field("hitPadding", &HudButton::hitPadding);
}

}  // namespace engine
