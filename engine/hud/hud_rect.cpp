#include "engine/hud/hud_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/reflect/field_checks.h"

namespace engine {

// Anchors are checked as fractions: outside 0..1 an element would leave its parent, and so the
// safe area that top-level anchors are meant to respect.

Vec2 hudScaleOf(const GameObject& object) {
    const Vec3 s = object.transform().localScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

Rect HudRect::layoutIn(const Rect& parent, Vec2 scale) const {
    // The parent's y runs down the screen; the fractions run up, so 1 - f measures from the top.
    const float left = parent.x + parent.width * anchorMin.x;
    const float right = parent.x + parent.width * anchorMax.x;
    const float top = parent.y + parent.height * (1.0f - anchorMax.y);
    const float bottom = parent.y + parent.height * (1.0f - anchorMin.y);

    // The own scale multiplies the finished size only, so the pivot stays where layout put it
    // (and a scale of exactly 1 leaves every figure as it was).
    const Vec2 own = hudScaleOf(gameObject());
    const float width = ((right - left) + size.x * scale.x) * own.x;
    const float height = ((bottom - top) + size.y * scale.y) * own.y;

    const float pivotX = left + (right - left) * pivot.x + anchoredPosition.x * scale.x;
    const float pivotY = bottom - (bottom - top) * pivot.y - anchoredPosition.y * scale.y;

    return {pivotX - pivot.x * width, pivotY - (1.0f - pivot.y) * height, width, height};
}

void HudRect::reflect(TypeBuilder<HudRect>& t) {
    t.fieldWith<UnitFractions>("anchorMin", &HudRect::anchorMin)
        .fieldWith<UnitFractions>("anchorMax", &HudRect::anchorMax)
        .field("pivot", &HudRect::pivot)
        .field("anchoredPosition", &HudRect::anchoredPosition)
        .field("size", &HudRect::size);
}

}  // namespace engine
