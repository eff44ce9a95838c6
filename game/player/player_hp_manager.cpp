/*
 * Keeps the HP count and the row of HUD points in step, and plays the effects of losing or gaining
 * one. Points are added and removed at the end of the row, so after a decrement HP is the index of
 * the child to destroy. removeHP() starts one sequence per point, and each may start the overlay
 * blink, the low-health blink or the player's death. The effects run as separate sequences over
 * the same images, so addHP() stops the low-health blink before it restores their alpha.
 */
#include "game/player/player_hp_manager.h"

#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_rect.h"
#include "game/player/player_movement.h"
#include "game/scenery/camera_movement.h"

namespace game {

using engine::Color;
using engine::HudImage;
using engine::Ref;
using engine::Sequence;
using engine::Transform;

namespace {

Ref<HudImage> imageOf(const Transform& point) { return point.gameObject().getComponent<HudImage>(); }

float alphaOf(const Transform& point) { return imageOf(point)->color.a; }

}  // namespace

void PlayerHPManager::start() {
    // addPoint() leaves HP alone, so the starting value must be set before this runs.
    for (int i = 0; i < HP; ++i) addPoint();
}

void PlayerHPManager::addPoint() {
    Transform& row = panel->transform();
    // Counted before the new point joins the row: with three points 40 wide, the fourth is shifted
    // by 3 * 40 = 120.
    const int index = row.childCount();
    engine::GameObject* made = engine().instantiate(point, row.position(), 0.0f, &row);
    if (!made) return;
    // The row has no layout of its own: each point sits one point's width after the previous.
    if (auto* rect = made->getComponent<engine::HudRect>())
        rect->anchoredPosition.x += static_cast<float>(index) * rect->size.x;
}

void PlayerHPManager::removeHP(int amount) {
    if (!canDamage) return;
    // Every copy runs even though the first clears canDamage: a cost of 2 takes two points.
    for (int i = 0; i < amount; ++i) startSequence(removeHPEvent(), "removeHPEvent");
}

Sequence PlayerHPManager::removeHPEvent() {
    canDamage = false;
    engine::Random& rng = random();
    const float x = rng.range(-1.0f, 1.0f);
    const float y = rng.range(-1.0f, 1.0f);
    Ref<CameraMovement>(world().findObjectOfType<CameraMovement>())->shake({x, y}, true);
    // With 1 HP left and a cost of 2, the second copy finds 0 here and only shakes the camera and
    // waits out the cooldown.
    if (HP > 0) {
        --HP;
        if (HP == 1) startSequence(HPBlincking(), "HPBlincking");
        // With canDeath off, losing the last point still blinks the overlay.
        if (HP <= 0 && canDeath) Ref<PlayerMovement>(world().findObjectOfType<PlayerMovement>())->death();
        else if (!IsVBlinking) startSequence(VBlinking(), "VBlinking");
        // HP is already lowered: going from 3 to 2 destroys child 2, the third point. A second
        // copy then takes child 1, which is right whether or not the first has left the row yet.
        engine().destroy(panel->transform().child(HP).gameObject());
    }
    // Real time, so slowing or pausing the game clock does not stretch the immunity.
    co_await engine::realSeconds(kDamageCooldown);
    canDamage = true;
}

Sequence PlayerHPManager::VBlinking() {
    IsVBlinking = true;
    // The overlay fades to a random alpha between about 0.39 and 0.63, so blinks differ in depth.
    const float threshold = random().range(100.0f, 160.0f) / 255.0f;
    const Ref<HudImage> overlay = V->getComponent<HudImage>();
    while (overlay->color.a > threshold) {
        overlay->color.a -= 10.0f * time().deltaTime();
        co_await engine::nextFrame();
    }
    while (overlay->color.a < 1.0f) {
        overlay->color.a += 10.0f * time().deltaTime();
        co_await engine::nextFrame();
    }
    // The last step can overshoot 1, so the colour is set outright.
    overlay->color = Color::white();
    IsVBlinking = false;
}

Sequence PlayerHPManager::HPBlincking() {
    const auto fadeAll = [this](float perSecond) {
        const float step = perSecond * time().deltaTime();
        // Every point gets the same step, which lets the first one's alpha decide when the whole
        // row turns round. At 4 per second a full fade takes a quarter of a second.
        for (Transform* point : panel->transform().children()) imageOf(*point)->color.a += step;
    };
    const auto hasPoints = [this] { return panel->transform().childCount() > 0; };
    while (hasPoints()) {
        // The row is checked again after each frame because its last point may have been destroyed
        // in between, and child(0) needs one.
        while (hasPoints() && alphaOf(panel->transform().child(0)) > 0.0f) {
            fadeAll(-4.0f);
            co_await engine::nextFrame();
        }
        while (hasPoints() && alphaOf(panel->transform().child(0)) < 1.0f) {
            fadeAll(4.0f);
            co_await engine::nextFrame();
        }
        co_await engine::nextFrame();
    }
}

void PlayerHPManager::addHP() {
    // 9 points still grow to 10; at 10 the pickup changes nothing.
    if (HP > kMaxHP - 1) return;
    ++HP;
    // Must come before returnHPPoint(), or both sequences would change the same alphas.
    stopSequence("HPBlincking");
    startSequence(returnHPPoint(), "returnHPPoint");
    addPoint();
}

Sequence PlayerHPManager::returnHPPoint() {
    // By index, since points may come and go while this runs.
    for (int i = 0; i < panel->transform().childCount(); ++i) {
        // The index is tested again after each wait, as this point may be gone by then. A fully
        // faded point takes half a second.
        while (i < panel->transform().childCount() && alphaOf(panel->transform().child(i)) < 1.0f) {
            imageOf(panel->transform().child(i))->color.a += 2.0f * time().deltaTime();
            co_await engine::nextFrame();
        }
    }
}

void PlayerHPManager::RemoveHPInstantly(int amount) {
    // Never past 0, so the row and HP stay equal.
    for (int i = 0; i < amount && HP > 0; ++i) {
        // Lowered first, so that HP indexes the last point, as in removeHPEvent().
        --HP;
        engine().destroy(panel->transform().child(HP).gameObject());
    }
}

void PlayerHPManager::reflect(engine::TypeBuilder<PlayerHPManager>& t) {
    t.field("panel", &PlayerHPManager::panel)
        .field("point", &PlayerHPManager::point)
        .field("V", &PlayerHPManager::V)
        .field("HP", &PlayerHPManager::HP)
        .field("IsVBlinking", &PlayerHPManager::IsVBlinking)
        .field("canDeath", &PlayerHPManager::canDeath)
        .field("canDamage", &PlayerHPManager::canDamage)
        .method("removeHP", &PlayerHPManager::removeHP)
        .method("addHP", &PlayerHPManager::addHP)
        .method("RemoveHPInstantly", &PlayerHPManager::RemoveHPInstantly)
        .sequence("removeHPEvent", &PlayerHPManager::removeHPEvent)
        .sequence("VBlinking", &PlayerHPManager::VBlinking)
        .sequence("HPBlincking", &PlayerHPManager::HPBlincking)
        .sequence("returnHPPoint", &PlayerHPManager::returnHPPoint);
}

}  // namespace game
