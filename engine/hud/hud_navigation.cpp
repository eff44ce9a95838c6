#include "engine/hud/hud_navigation.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/hud/hud_layout.h"
#include "engine/hud/hud_system.h"

namespace engine {

namespace {

struct Way {
    Key key;
    Vec2 direction;  ///< On the screen, y down.
};
constexpr Way kWays[] = {{Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, -1}}, {Key::Down, {0, 1}}};

/// A button less than this far (screen pixels) ahead is beside the focus, not ahead of it.
constexpr float kMinStep = 0.5f;
/// What a pixel off the line of the move costs a button, against a pixel along it: the button
/// straight ahead wins over a nearer one off to the side unless that one is much nearer.
constexpr float kAcrossWeight = 2.0f;

const Way* wayOf(Key key) {
    for (const Way& w : kWays)
        if (w.key == key) return &w;
    return nullptr;
}

Vec2 centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

void collectButtons(GameObject& object, std::vector<HudButton*>& out, bool activeOnly) {
    if (activeOnly && !object.activeInHierarchy()) return;
    for (HudButton* b : object.getComponents<HudButton>()) out.push_back(b);
    for (Transform* child : object.transform().children()) collectButtons(child->gameObject(), out, activeOnly);
}

}  // namespace

void HudNavigation::start() {
    // The keys are let go when the app goes away; the press they made must not end in a click.
    engine().addApplicationPauseListener(*this, [this](bool paused) {
        if (paused) letGo(false);
    });
}

void HudNavigation::onEnable() {
    // Whatever the content or an earlier life left on, a touch player must never see a focus.
    std::vector<HudButton*> all;
    collectButtons(gameObject(), all, false);
    for (HudButton* b : all) showMarker(b, false);
}

void HudNavigation::onDisable() {
    hide();
    focus_.reset();
}

std::vector<HudNavigation::Target> HudNavigation::targets() const {
    std::vector<HudButton*> buttons;
    collectButtons(gameObject(), buttons, true);
    std::vector<Target> out;
    for (HudButton* b : buttons) {
        if (!b->isActiveAndEnabled() || !b->interactable) continue;
        const auto placed = placeOnScreen(b->gameObject(), engine().screen());
        if (placed && placed->rect.width > 0.0f && placed->rect.height > 0.0f) out.push_back({b, placed->rect});
    }
    return out;
}

const HudNavigation::Target* HudNavigation::find(const std::vector<Target>& targets, const HudButton* button) {
    for (const Target& t : targets)
        if (t.button == button) return &t;
    return nullptr;
}

const HudNavigation::Target* HudNavigation::nearestTo(Vec2 at, const std::vector<Target>& targets) {
    const Target* nearest = nullptr;
    for (const Target& t : targets)
        if (!nearest || (centre(t.rect) - at).lengthSquared() < (centre(nearest->rect) - at).lengthSquared())
            nearest = &t;
    return nearest;
}

const HudNavigation::Target* HudNavigation::startingTarget(const std::vector<Target>& targets) const {
    if (targets.empty()) return nullptr;
    if (const Target* back = find(targets, focus_.get())) return back;
    if (const HudButton* wanted = first.get()) {
        if (const Target* t = find(targets, wanted)) return t;
        if (const auto placed = placeOnScreen(wanted->gameObject(), engine().screen()))
            return nearestTo(centre(placed->rect), targets);
    }
    const Target* top = &targets.front();
    for (const Target& t : targets)
        if (t.rect.y < top->rect.y || (t.rect.y == top->rect.y && t.rect.x < top->rect.x)) top = &t;
    return top;
}

bool HudNavigation::confirms(Key key) const { return key == Key::Enter || (spacePresses && key == Key::Space); }

void HudNavigation::update() {
    const Input& in = input();
    for (const PointerEvent& e : in.pointerEvents())
        if (e.kind == PointerEvent::Kind::Down) hide();
    // A copy: a click may run code that holds keys (a HUD button can), which adds presses.
    const std::vector<Key> presses = in.keyPresses();
    bool asked = false;  // an arrow or a confirming key was pressed in this frame
    for (Key k : presses) asked = asked || confirms(k) || wayOf(k);
    if (!shown_ && !asked) return;  // a touch player's frames: nothing to look at

    const std::vector<Target> all = targets();
    if (shown_) {
        if (const Target* mine = find(all, focus_.get())) {
            focusRect_ = mine->rect;
        } else if (const Target* nearest = nearestTo(centre(focusRect_), all)) {
            // Its button went: the focus goes to the nearest one left, wherever that is.
            focusOn(*nearest);
        } else {
            hide();
            focus_.reset();
        }
    }

    if (pressed_ && !in.isHeld(Key::Enter) && !(spacePresses && in.isHeld(Key::Space))) {
        letGo(true);
        // The click may have closed this screen (Resume) or left the scene.
        if (!isActiveAndEnabled()) return;
    }

    // In the order they came, so that Down then Enter within one frame presses the button below.
    for (Key k : presses) {
        const Way* way = wayOf(k);
        if (!way && !confirms(k)) continue;
        if (!shown_) {
            // The first arrow only shows where the focus is; Enter presses the button it shows on,
            // as the title screen's first key is meant to start the game.
            if (const Target* t = startingTarget(all)) focusOn(*t);
            if (!shown_ || way) continue;
        } else if (way) {
            move(way->direction, all);
            continue;
        }
        if (pressed_) {
            if (k != pressedBy_) continue;  // a second key on the held button adds nothing
            // Let go and pressed again within one frame: two presses, two clicks.
            letGo(true);
            if (!isActiveAndEnabled()) return;
        }
        press(k);
    }
}

void HudNavigation::move(Vec2 way, const std::vector<Target>& targets) {
    const Vec2 from = centre(focusRect_);
    const Target* best = nullptr;
    float bestScore = 0.0f;
    for (const Target& t : targets) {
        if (t.button == focus_.get()) continue;
        const Vec2 d = centre(t.rect) - from;
        const float along = d.x * way.x + d.y * way.y;
        if (along < kMinStep) continue;
        const float score = along + kAcrossWeight * std::fabs(d.x * way.y - d.y * way.x);
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    if (best) focusOn(*best);
}

void HudNavigation::focusOn(const Target& target) {
    if (pressed_ && pressed_.get() != target.button) letGo(false);
    if (shown_ && focus_.get() != target.button) showMarker(focus_.get(), false);
    focus_ = target.button;
    focusRect_ = target.rect;
    shown_ = true;
    showMarker(target.button, true);
}

void HudNavigation::hide() {
    letGo(false);
    if (shown_) showMarker(focus_.get(), false);
    shown_ = false;
}

void HudNavigation::showMarker(HudButton* button, bool shown) {
    if (!button) return;
    Transform* mark = button->transform().find(marker);
    if (!mark) {
        if (shown)
            log::once("hud-navigation-marker:" + button->gameObject().path(), log::Level::Warning,
                      "hud navigation: " + button->gameObject().path() + " has no child '" + marker +
                          "' to show the focus on it");
        return;
    }
    mark->gameObject().setActive(shown);
}

void HudNavigation::press(Key key) {
    HudButton* b = focus_.get();
    if (!b) return;
    // Where a finger on the button would be stopped (the transition's cover over the menu while it
    // loads a level), the key is stopped too: it must not start a second load.
    if (const HudSystem* hud = engine().findSystem<HudSystem>(); hud && hud->buttonAt(centre(focusRect_)) != b) return;
    pressed_ = b;
    pressedBy_ = key;
    b->hold();
}

void HudNavigation::letGo(bool click) {
    HudButton* b = pressed_.get();
    pressed_.reset();
    if (b) b->release(click);
}

void HudNavigation::reflect(TypeBuilder<HudNavigation>& t) {
    t.field("first", &HudNavigation::first)
        .field("marker", &HudNavigation::marker)
        .field("spacePresses", &HudNavigation::spacePresses);
}

}  // namespace engine
