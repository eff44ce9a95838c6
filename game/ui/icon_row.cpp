/*
 * Adds, removes and lays out the child objects that stand for points in a row. Destroyed icons
 * stay among the children until the frame ends, so removal and layout both skip those marked as
 * going. Adding and destroying move nothing, so the caller runs centreRow afterwards to close the
 * gaps.
 */
#include "game/ui/icon_row.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/hud/hud_rect.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

void addIcon(engine::Engine& engine, const engine::TemplateRef& icon, GameObject& row) {
    engine.instantiate(icon, row.transform().position(), 0.0f, &row.transform());
}

void destroyChildren(engine::Engine& engine, const Transform& row) {
    for (Transform* icon : row.children()) engine.destroy(icon->gameObject());
}

void destroyFirstIcons(engine::Engine& engine, const Transform& row, int count) {
    for (Transform* icon : row.children()) {
        if (count <= 0) return;
        if (icon->gameObject().isDestroying()) continue;
        engine.destroy(icon->gameObject());
        --count;
    }
}

void centreRow(const Transform& row) {
    std::vector<Transform*> icons;
    for (Transform* icon : row.children())
        if (!icon->gameObject().isDestroying()) icons.push_back(icon);
    // Slots are counted from the middle: three icons give -1, 0, 1 and four give -1.5, -0.5, 0.5,
    // 1.5. An empty row skips the loop.
    const float middle = (static_cast<float>(icons.size()) - 1.0f) * 0.5f;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const float slot = static_cast<float>(i) - middle;
        GameObject& go = icons[i]->gameObject();
        if (auto* rect = go.getComponent<engine::HudRect>()) {
            rect->anchoredPosition.x = slot * rect->size.x;
        } else if (auto* sprite = go.getComponent<engine::SpriteRenderer>(); sprite && sprite->sprite) {
            const Vec3 at = icons[i]->localPosition();
            icons[i]->setLocalPosition(Vec3(slot * sprite->sprite->worldSize().x, at.y, at.z));
        }
    }
}

}  // namespace game
