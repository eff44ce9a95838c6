/*
 * Counts holds so that several pointers act as one press, and invokes the bound methods as that
 * count or a click demands.
 */
#include "engine/hud/hud_button.h"

namespace engine {

Rect HudButton::hitArea(const Rect& rect, Vec2 scale) const {
    // With hitPadding 10 and scale 2, a rect 100 wide at x 50 becomes 140 wide at x 30.
    const float padX = hitPadding * scale.x, padY = hitPadding * scale.y;
    return {rect.x - padX, rect.y - padY, rect.width + 2.0f * padX, rect.height + 2.0f * padY};
}

void HudButton::hold() {
    if (holders_++ == 0 && !onPointerDown.empty()) onPointerDown.invoke();
}

void HudButton::release(bool click) {
    if (holders_ == 0) return;
    // The count drops first, so isPressed is already false inside the handler.
    if (--holders_ == 0 && !onPointerUp.empty()) onPointerUp.invoke();
    if (click) this->click();
}

void HudButton::click() {
    if (!onClick.empty()) onClick.invoke();
}

void HudButton::reflect(TypeBuilder<HudButton>& t) {
    t.field("onClick", &HudButton::onClick)
        .field("onPointerDown", &HudButton::onPointerDown)
        .field("onPointerUp", &HudButton::onPointerUp)
        .field("interactable", &HudButton::interactable)
        .field("hitPadding", &HudButton::hitPadding);
}

}  // namespace engine
