/*
 * Fades a sprite between opaque and half transparent as the player passes through the trigger.
 * Entering cancels a running fade-in and starts the fade-out; leaving starts the fade-in at once,
 * even if the fade-out is still going. The two share hide, which the fade-out holds true until its
 * loop ends, so the fade-in idles meanwhile instead of pulling against it.
 */
#include "game/scenery/fade_fx.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"

namespace game {

namespace {

engine::SpriteRenderer& spriteOf(const engine::GameObject& go) {
    return *engine::Ref<engine::SpriteRenderer>(go.getComponent<engine::SpriteRenderer>());
}

}  // namespace

void FadeFX::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // A fade-in still running would take the piece back to opaque once this fade-out ends, with
    // the player still behind it.
    stopSequence("fadein");
    startSequence(fadeout(), "fadeout");
}

void FadeFX::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().compareTag("Player")) startSequence(fadein(), "fadein");
}

engine::Sequence FadeFX::fadeout() {
    hide = true;
    while (alpha() >= 0.5f) {
        addAlpha(-time().deltaTime());
        co_await engine::nextFrame();
    }
    hide = false;
    // The last step can overshoot, say from 0.52 by 0.04 to 0.48, so the end value is set exactly.
    setAlpha(0.5f);
}

engine::Sequence FadeFX::fadein() {
    for (;;) {
        if (alpha() > 1.0f) {
            setAlpha(1.0f);
            co_await engine::nextFrame();
            co_return;
        }
        // While hide is set the loop keeps turning without changing the alpha, so the fade begins
        // by itself once fadeout clears the flag.
        if (!hide) addAlpha(time().deltaTime());
        co_await engine::nextFrame();
    }
}

float FadeFX::alpha() const { return spriteOf(gameObject()).color.a; }

void FadeFX::setAlpha(float value) { spriteOf(gameObject()).color.a = value; }

void FadeFX::addAlpha(float delta) {
    spriteOf(gameObject()).color.a += delta;
    if (!fadeChildren) return;
    for (engine::Transform* child : transform().children())
        if (auto* sprite = child->gameObject().getComponent<engine::SpriteRenderer>()) sprite->color.a += delta;
}

void FadeFX::reflect(engine::TypeBuilder<FadeFX>& t) {
    t.field("hide", &FadeFX::hide)
        .field("fadeChildren", &FadeFX::fadeChildren)
        .sequence("fadeout", &FadeFX::fadeout)
        .sequence("fadein", &FadeFX::fadein);
}

}  // namespace game
