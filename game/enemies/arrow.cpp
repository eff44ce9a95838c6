/*
 * Moves the object along x each frame and ends it in one of two ways: the removal scheduled in
 * start, or an earlier one when it touches a player who can be hit. Objects without the Player tag
 * are ignored, so it passes through them.
 */
#include "game/enemies/arrow.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"

namespace game {

void Arrow::start() { engine().destroy(gameObject(), kLifetime); }

void Arrow::update() {
    engine::Transform& t = transform();
    // The step is subtracted, so dir -1 at speed 10 over 0.02 s moves x by +0.2.
    t.setPosition(t.position() - engine::Vec3(ms * time().deltaTime() * static_cast<float>(dir), 0.0f, 0.0f));
}

void Arrow::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (!go.compareTag("Player")) return;
    const engine::Ref<engine::Animator> animator = go.getComponent<engine::Animator>();
    // A gliding or dead player lets it pass.
    if (animator->getBool("Gliding") || animator->getBool("Death")) return;
    const engine::Vec3 at = transform().position() + engine::Vec3(0.0f, kBurstHeight, 0.0f);
    // Without an effect instance the burst is skipped, but the arrow is still removed below.
    if (engine::GameObject* effect = engine().instantiate(DeathEffectPrefab, at)) {
        const auto* particles = effect->getComponent<engine::ParticleSystem>();
        // An effect with no particle system on its root gets a zero delay.
        engine().destroy(*effect, particles ? particles->duration : 0.0f);
    }
    engine().destroy(gameObject());
}

void Arrow::reflect(engine::TypeBuilder<Arrow>& t) {
    t.field("ms", &Arrow::ms)
        .field("dir", &Arrow::dir)
        .field("DeathEffectPrefab", &Arrow::DeathEffectPrefab)
        .field("isPlayerCantAttack", &Arrow::isPlayerCantAttack);
}

}  // namespace game
