/*
 * Runs a bird with two states, told apart by `flying`. Perched, update counts `timer` down to the
 * next peck. The player's touch switches the state, picks a target and restarts the same timer,
 * which update then counts up to delay the lift-off, steer the flight and end it.
 */
#include "game/enemies/raven.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/audio/audio_manager.h"

namespace game {

using engine::Vec3;

void Raven::face(float sign) {
    engine::Transform& t = transform();
    const Vec3 s = t.localScale();
    t.setLocalScale(Vec3(sign, s.y, s.z));
}

void Raven::start() { face(random().range(0, 2) == 0 ? -1.0f : 1.0f); }

void Raven::update() {
    const float dt = time().deltaTime();
    if (!flying) {
        timer -= dt;
        if (timer <= 0.0f) {
            timer = random().range(1.0f, 5.0f);
            engine::Ref<engine::Animator>(gameObject().getComponent<engine::Animator>())->setTrigger("Peck");
        }
        return;
    }
    timer += dt;
    if (timer > kLiftOff) {
        engine::Transform& t = transform();
        // The pull toward the target grows with the time in the air.
        Vec3 p = engine::lerp(t.position(), Vec3(target.x, target.y, 0.0f), timer * dt / 3.0f);
        // The wobble is at most 0.01 units a frame, since mult is at least 100.
        p.x += std::cos(timer) / static_cast<float>(mult);
        t.setPosition(p);
    }
    if (timer > kFlight) engine().destroy(gameObject());
}

void Raven::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player") || flying) return;
    AudioManager::SpawnSound(engine(), "crow");
    AudioManager::SpawnSound(engine(), "crowWings");
    // The timer changes meaning here, from time left to time flown. Without the reset, a leftover
    // wait of, say, 3 seconds would skip the lift-off delay and cut the flight short.
    timer = 0.0f;
    mult = random().range(100, 200);
    flying = true;
    const Vec3 p = transform().position();
    target = engine::Vec2(p.x + random().range(-kDrift, kDrift), p.y + kClimb);
    face(transform().localScale().x * target.x < 0.0f ? -1.0f : 1.0f);
    engine::Ref<engine::Animator>(gameObject().getComponent<engine::Animator>())->setTrigger("Fly");
}

void Raven::reflect(engine::TypeBuilder<Raven>& t) {
    t.field("flying", &Raven::flying)
        .field("timer", &Raven::timer)
        .field("mult", &Raven::mult)
        .field("target", &Raven::target);
}

}  // namespace game
