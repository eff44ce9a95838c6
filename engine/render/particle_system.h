#pragma once
// Small bursts and trails of quads: dust, sparks, blood, embers. Particles are emitted at the
// object's position along its up axis (within `spread`), then move in world space on their own,
// pulled by `gravity`, and vanish at the end of their lifetime. Emission draws directions from
// engine.random() during Update, so a run with the same seed gives the same particles whether
// or not anything is drawn.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"

namespace engine {

struct CameraView;

class ParticleSystem : public Component {
public:
    /// Seconds of one emission cycle; a non-looping system stops emitting after it.
    float duration = 5.0f;
    /// Starts the cycle over at its end.
    bool looping = true;
    /// Starts emitting at Start.
    bool playOnAwake = true;
    /// Particles per second while emitting.
    float emissionRate = 10.0f;
    /// Particles alive at once at most; emission pauses while the limit is reached.
    int maxParticles = 1000;
    Color startColor = Color::white();
    /// Edge of a particle's square, world units.
    float startSize = 0.1f;
    /// World units per second.
    float startSpeed = 1.0f;
    /// Seconds a particle lives.
    float startLifetime = 1.0f;
    /// Degrees of the cone around the object's up axis that particles leave in (360: any way).
    float spread = 360.0f;
    /// World units per second squared, added to every particle's velocity.
    Vec2 gravity;
    /// Drawn for each particle, squeezed to its square; a solid square of the colour when empty.
    SpritePtr sprite;
    std::string sortingLayer = "Default";  ///< A name from project.json's "sortingLayers".
    int sortingOrder = 0;

    struct Particle {
        Vec2 position;  ///< World units.
        Vec2 velocity;  ///< World units per second.
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        Color color;
    };

    /// Starts a new emission cycle; particles already out go on.
    void play();
    /// Stops emitting; particles already out live out their lifetime.
    void stop();
    /// Removes every particle at once.
    void clear() { particles_.clear(); }
    bool isEmitting() const { return emitting_; }
    /// Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Ages and moves the particles by `dt` seconds, then emits; Update calls it with the
    /// frame's scaled delta.
    void simulate(float dt);
    /// Adds a quad for every particle inside `view` to `list`, on sorting layer index `layer`.
    void collect(DrawList& list, const CameraView& view, int layer) const;

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<ParticleSystem>& t);

private:
    void emit();

    std::vector<Particle> particles_;
    float elapsed_ = 0.0f;      ///< Seconds into the current cycle.
    float accumulator_ = 0.0f;  ///< Fractional particles owed.
    bool emitting_ = false;
};

}  // namespace engine
