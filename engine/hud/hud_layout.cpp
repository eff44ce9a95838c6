#include "engine/hud/hud_layout.h"

#include <vector>

namespace engine {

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
    HudPlacement out{canvas, canvas->rootRect(screen), canvas->scaleFor(screen)};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const HudRect* r = (*it)->getComponent<HudRect>()) out.rect = r->layoutIn(out.rect, out.scale);
    return out;
}

}  // namespace engine
