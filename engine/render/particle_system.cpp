/*
 * Simulates particles and turns them into quads for the draw list. Each step ages and moves the
 * live particles, erases the expired ones, and only then emits new ones, using an accumulator to
 * turn a rate per second into whole particles. collect() is const and reads the same vector, so
 * drawing does not affect the simulation. Enabling and disabling keep the component in a tracked
 * set, which is where RenderSystem finds the systems to collect.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/tracked_set.h"
#include "engine/render/camera.h"
#include "engine/render/render_codecs.h"

namespace engine {

// Clearing the accumulator drops the fraction left over from the previous cycle, so at 10
// particles per second the first one is due 0.1 s after this call.
void ParticleSystem::play() {
    emitting_ = true;
    elapsed_ = 0.0f;
    accumulator_ = 0.0f;
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::start() {
    if (playOnAwake) play();
}

void ParticleSystem::update() { simulate(time().deltaTime()); }

void ParticleSystem::simulate(float dt) {
    // Negated so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position: from rest, with gravity -10 and a step of 0.1,
        // velocity becomes -1 and the particle already moves by -0.1.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Keeps the survivors in emission order, so drawing order does not depend on who died.
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());
    if (!emitting_) return;

    // The floor keeps the fmod below from dividing by zero, which would make elapsed_ NaN.
    const float cycle = std::max(duration, 1e-3f);
    // A one-shot cycle emits only for the part of the frame before its end.
    const float emitTime = looping ? dt : std::min(dt, std::max(cycle - elapsed_, 0.0f));
    accumulator_ += emissionRate * emitTime;
    // The fraction carries over: 10 per second over 0.25 s adds 2.5, so two leave now and 0.5
    // waits. They are emitted after the move above, so they start at age 0 exactly at the object.
    while (accumulator_ >= 1.0f) {
        accumulator_ -= 1.0f;
        emit();
    }
    elapsed_ += dt;
    if (elapsed_ >= cycle) {
        // Keeps the overshoot, so 5.1 s into a 5 s cycle continues at 0.1.
        if (looping) elapsed_ = std::fmod(elapsed_, cycle);
        else emitting_ = false;
    }
}

void ParticleSystem::emit() {
    // The caller has already subtracted this particle, so at the limit it is dropped rather than
    // postponed.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const float half = std::clamp(spread, 0.0f, 360.0f) * 0.5f;
    // Drawn even for a zero cone, so a cone change does not shift everyone else's random numbers.
    const float angle = random().range(-half, half) * kDegToRad;
    const Vec2 up = transform().up();
    const float cs = std::cos(angle), sn = std::sin(angle);
    // Rotates the up axis by the angle: up (0, 1) turned by 90 degrees gives (-1, 0).
    const Vec2 dir{up.x * cs - up.y * sn, up.x * sn + up.y * cs};
    Particle p;
    p.position = transform().position().xy();
    p.velocity = dir * startSpeed;
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::collect(DrawList& list, const CameraView& view, int layer) const {
    if (particles_.empty()) return;
    const Rect visible = view.visibleRect();
    const Affine2 toScreen = view.worldToScreenMap();
    DrawItem item;
    item.layer = layer;
    item.order = sortingOrder;
    if (sprite && sprite->texture) {
        item.texture = sprite->texture.get();
        item.source = {static_cast<float>(sprite->rect.x), static_cast<float>(sprite->rect.y),
                       static_cast<float>(sprite->rect.width), static_cast<float>(sprite->rect.height)};
    }
    for (const Particle& p : particles_) {
        const float h = p.size * 0.5f;
        if (!Rect{p.position.x - h, p.position.y - h, p.size, p.size}.overlaps(visible)) continue;
        // The corner order must match the texture corners in RenderSystem::drawList(): left to
        // right along the larger y, then back along the smaller.
        item.corners[0] = toScreen.apply({p.position.x - h, p.position.y + h});
        item.corners[1] = toScreen.apply({p.position.x + h, p.position.y + h});
        item.corners[2] = toScreen.apply({p.position.x + h, p.position.y - h});
        item.corners[3] = toScreen.apply({p.position.x - h, p.position.y - h});
        item.color = p.color;
        list.add(item);
    }
}

void ParticleSystem::onEnable() { engine().service<TrackedSet<ParticleSystem>>().add(this); }
void ParticleSystem::onDisable() { engine().service<TrackedSet<ParticleSystem>>().remove(this); }

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.fieldWith<PositiveFloat>("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .fieldWith<NonNegativeFloat>("emissionRate", &ParticleSystem::emissionRate)
        .fieldWith<NonNegativeInt>("maxParticles", &ParticleSystem::maxParticles)
        .field("startColor", &ParticleSystem::startColor)
        .fieldWith<NonNegativeFloat>("startSize", &ParticleSystem::startSize)
        .fieldWith<NonNegativeFloat>("startSpeed", &ParticleSystem::startSpeed)
        .fieldWith<PositiveFloat>("startLifetime", &ParticleSystem::startLifetime)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("sprite", &ParticleSystem::sprite)
        .fieldWith<SortingLayerName>("sortingLayer", &ParticleSystem::sortingLayer)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .method("play", &ParticleSystem::play)
        .method("stop", &ParticleSystem::stop);
}

}  // namespace engine
