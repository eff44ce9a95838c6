#include "engine/hud/hud_layout.h"

#include <vector>

namespace engine {

namespace {

// Grows `rect` about its middle; a scale of exactly 1 gives the rect back untouched, so that an
// unscaled object without a HudRect keeps its parent's figures to the last bit.
Rect scaledAboutMiddle(const Rect& rect, Vec2 s) {
    if (s.x == 1.0f && s.y == 1.0f) return rect;
    const float width = rect.width * s.x, height = rect.height * s.y;
    return {rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width, height};
}

// The placement the objects of `canvas`'s tree lay out in: the screen (or its safe area), or, for
// a nested canvas with a HudRect, its own rect among its parent's elements.
HudPlacement placeCanvas(Canvas& canvas, const Screen& screen) {
    const float own = canvas.scaleFor(screen);
    const GameObject& go = canvas.gameObject();
    if (const Transform* parent = go.transform().parent())
        if (go.getComponent<HudRect>())
            if (const auto outer = placeOnScreen(parent->gameObject(), screen)) {
                HudPlacement placed = placeInParent(go, *outer);
                // Laid out in the parent's units; its children use this canvas's reference
                // resolution, with the scales of it and its ancestors carried over.
                const float outerCanvas = outer->canvas->scaleFor(screen);  // above 0
                placed.canvas = &canvas;
                placed.axisScale = {own * (placed.axisScale.x / outerCanvas), own * (placed.axisScale.y / outerCanvas)};
                placed.scale = placed.axisScale.y;
                return placed;
            }
    return {&canvas, canvas.rootRect(screen), own, {own, own}};
}

}  // namespace

HudPlacement placeInParent(const GameObject& object, const HudPlacement& parent) {
    const Vec2 s = hudScaleOf(object);
    HudPlacement out = parent;
    if (const HudRect* r = object.getComponent<HudRect>()) out.rect = r->layoutIn(parent.rect, parent.axisScale);
    else out.rect = scaledAboutMiddle(parent.rect, s);
    out.axisScale = {parent.axisScale.x * s.x, parent.axisScale.y * s.y};
    out.scale = out.axisScale.y;
    return out;
}

std::optional<HudPlacement> placeOnScreen(const GameObject& object, const Screen& screen) {
    // Up to the nearest canvas, then back down applying each rect on the way.
    std::vector<const GameObject*> chain;
    Canvas* canvas = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if ((canvas = go.getComponent<Canvas>())) break;
        chain.push_back(&go);
    }
    if (!canvas) return std::nullopt;
    HudPlacement out = placeCanvas(*canvas, screen);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out = placeInParent(**it, out);
    return out;
}

}  // namespace engine
