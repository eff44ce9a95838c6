#include "engine/hud/hud_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/tracked_set.h"
#include "engine/hud/canvas.h"
#include "engine/hud/hud_button.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_layout.h"
#include "engine/hud/hud_text.h"
#include "engine/render/render_system.h"

namespace engine {

HudSystem::HudSystem(Engine& engine) : engine_(engine) {}

HudSystem::~HudSystem() = default;

void HudSystem::joinRenderer() {
    if (renderer_) return;
    // Only as one of the engine's own systems: the engine then ends both together after the
    // last frame, so the renderer never holds this source past its life, and the order in which
    // the engine destroys its systems does not matter (this never calls back into the renderer).
    if (engine_.findSystem<HudSystem>() != this) return;
    if ((renderer_ = engine_.findSystem<RenderSystem>())) renderer_->addSource(this);
}

void HudSystem::input(Engine& engine) {
    joinRenderer();
    // Taps of the last frame end now: their buttons were down for one whole frame.
    std::vector<Press> due;
    due.swap(lifts_);
    for (Press& p : due) letGo(p);
    for (auto& [id, p] : pointers_) p.thisFrame = false;
    releaseUnusable();
    for (const PointerEvent& e : engine.input().pointerEvents()) {
        switch (e.kind) {
            case PointerEvent::Kind::Down: press(e.pointer, e.position); break;
            case PointerEvent::Kind::Move: slide(e.pointer, e.position); break;
            case PointerEvent::Kind::Up: lift(e.pointer, e.position, false); break;
            case PointerEvent::Kind::Cancel: lift(e.pointer, e.position, true); break;
        }
    }
}

void HudSystem::applicationPaused(Engine&, bool paused) {
    if (!paused) return;
    for (auto& [id, p] : pointers_) letGo(p);
    pointers_.clear();
    for (Press& p : lifts_) letGo(p);
    lifts_.clear();
}

bool HudSystem::usable(const HudButton& button) const { return button.isActiveAndEnabled() && button.interactable; }

void HudSystem::releaseUnusable() {
    for (auto& [id, p] : pointers_) {
        if (!p.holding) continue;
        const HudButton* b = p.button.get();
        if (!b) p.holding = false;  // destroyed: nobody is left to tell
        else if (!usable(*b)) letGo(p);
    }
}

void HudSystem::letGo(Press& p, bool click) {
    if (!p.holding) return;
    p.holding = false;
    if (HudButton* b = p.button.get()) b->release(click);
}

void HudSystem::press(int pointer, Vec2 position) {
    // A second press without a lift in between: the platform lost the lift.
    if (auto it = pointers_.find(pointer); it != pointers_.end()) {
        letGo(it->second);
        pointers_.erase(it);
    }
    Press& p = pointers_[pointer];
    p.thisFrame = true;
    HudButton* b = buttonAt(position);
    if (!b || !b->interactable) return;
    p.button = b;
    p.holding = true;
    b->hold();
}

void HudSystem::slide(int pointer, Vec2 position) {
    auto it = pointers_.find(pointer);
    if (it == pointers_.end() || !it->second.holding) return;
    const HudButton* b = it->second.button.get();
    if (!b || !usable(*b) || !inHitArea(*b, position)) letGo(it->second);
}

void HudSystem::lift(int pointer, Vec2 position, bool cancelled) {
    auto it = pointers_.find(pointer);
    if (it == pointers_.end()) return;
    Press p = it->second;
    pointers_.erase(it);
    if (!p.holding) return;
    HudButton* b = p.button.get();
    const bool click = b && !cancelled && usable(*b) && inHitArea(*b, position);
    if (p.thisFrame && !cancelled) {
        // Down and up between two frames: the click is the lift's, at once, but the button stays
        // down for this frame, so that what reads it in Update (the d-pad) sees the tap too; the
        // hold ends at the next frame's input.
        lifts_.push_back(p);
        if (click) b->click();
        return;
    }
    letGo(p, click);
}

bool HudSystem::inHitArea(const HudButton& button, Vec2 position) const {
    const auto placed = placeOnScreen(button.gameObject(), engine_.screen());
    return placed && placed->visible() && button.hitArea(placed->rect, placed->axisScale).contains(position);
}

HudButton* HudSystem::buttonAt(Vec2 position) const {
    const Screen& screen = engine_.screen();
    HudButton* hit = nullptr;
    for (Canvas* canvas : canvasesBackToFront()) {
        forEachHudObject(*canvas, screen, [&](GameObject& object, const HudPlacement& placed) {
            HudButton* b = object.getComponent<HudButton>();
            if (b && b->isActiveAndEnabled()) {
                if (b->hitArea(placed.rect, placed.axisScale).contains(position)) hit = b;
                return;
            }
            if (!placed.rect.contains(position)) return;
            for (const auto& c : object.components())
                if (const auto* image = dynamic_cast<const HudImage*>(c.get()))
                    if (image->blocksPointers && image->isActiveAndEnabled()) {
                        hit = nullptr;
                        return;
                    }
        });
    }
    return hit;
}

std::vector<Canvas*> HudSystem::canvasesBackToFront() const {
    const auto* set = engine_.findService<TrackedSet<Canvas>>();
    if (!set) return {};
    const ProjectSettings& project = engine_.project();
    std::vector<std::pair<Canvas*, int>> keyed;
    for (Canvas* c : set->items()) keyed.emplace_back(c, c->layerIndex(project));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first->sortingOrder < b.first->sortingOrder;
    });
    std::vector<Canvas*> out;
    out.reserve(keyed.size());
    for (const auto& [c, layer] : keyed) out.push_back(c);
    return out;
}

void HudSystem::collect(DrawList& list) {
    const Screen& screen = engine_.screen();
    const ProjectSettings& project = engine_.project();
    for (Canvas* canvas : canvasesBackToFront()) {
        DrawItem item;
        item.layer = canvas->layerIndex(project);
        item.order = canvas->sortingOrder;
        forEachHudObject(*canvas, screen, [&](GameObject& object, const HudPlacement& placed) {
            for (const auto& c : object.components()) {
                if (!c->enabled()) continue;
                if (const auto* image = dynamic_cast<const HudImage*>(c.get())) {
                    if (image->makeItem(placed.rect, item)) list.add(item);
                } else if (auto* text = dynamic_cast<HudText*>(c.get())) {
                    if (text->makeItem(placed.rect, placed.axisScale, item)) list.add(item);
                }
            }
        });
    }
}

}  // namespace engine
