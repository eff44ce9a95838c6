#pragma once
// The engine's one Box2D world: bodies of the Rigidbody2D components, fixtures of the colliders,
// the layer collision matrix, ray and box casts, and the trigger reports.
//
// A service (`engine.service<PhysicsWorld>()`): components make it when they first enable, the
// PhysicsSystem steps it. World units are Box2D metres; angles in the API are degrees.
//
// Triggers: Box2D reports touching contacts during its step; they are counted per pair of
// colliders and the changes are delivered after the step (onTriggerEnter / onTriggerExit on
// every active, enabled component of both objects, each told the other collider). A pair whose
// contact ends and begins again between two deliveries (a collider rebuilt after its size or
// parent changed) reports nothing. A collider that switches off, or whose object is deactivated
// or destroyed, reports its exits at once, while it still exists. As in Box2D, two colliders
// without a dynamic or kinematic body between them never touch: a trigger zone sees bodies,
// not the level's static shapes.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/content/content_error.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/tracked_set.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_types.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace engine {

class Collider;
class Engine;
class Rigidbody2D;

class PhysicsWorld {
public:
    /// Reads the "physics" section of project.json (mistakes are logged and kept in settingsErrors()).
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Mistakes found in project.json's "physics" section, each naming the file and the JSON pointer.
    const ContentErrors& settingsErrors() const { return settingsErrors_; }

    /// World units per second squared.
    Vec2 gravity() const { return settings_.gravity; }
    void setGravity(Vec2 gravity);

    /// Whether colliders on layers `a` and `b` touch (the matrix of project.json, as changed since).
    bool layersCollide(int a, int b) const { return settings_.layersCollide(a, b); }
    /// Changes the matrix for the pair; contacts already touching end at the next step.
    void setLayersCollide(int a, int b, bool collide);
    /// The mask of the named layers; an unknown name is logged once and left out.
    LayerMask layerMask(std::initializer_list<std::string_view> names) const;

    /// Pushes moved transforms, then advances the simulation by `dt` seconds, writes moved bodies
    /// back into their transforms and delivers the trigger reports.
    void step(float dt);
    /// Brings every body and fixture up to date with transforms and fields changed by code since
    /// the last step, looking at all of them (as each step does).
    void syncTransforms();
    /// The same for what was noted as changed since the last sync (World::noteChanged: moved
    /// transforms with their subtrees, reparented objects, changed layers and collider
    /// settings): the bodies and colliders there, in the order a full sync takes them, so the
    /// result is the same. Every query does this first; with nothing moved it costs nothing.
    void syncChanged();
    /// Steps taken since the world was made.
    std::uint64_t stepCount() const { return stepCount_; }

    /// The nearest collider on `mask` that a ray from `origin` along `direction` (any length but
    /// zero) meets within `distance` units. A ray that starts inside a collider does not hit it.
    /// Triggers are passed through unless `triggers` is Include.
    std::optional<PhysicsHit> rayCast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = LayerMask::all(),
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    /// The first collider on `mask` that a box of `size` centred at `origin`, turned by
    /// `angleDegrees`, touches when it moves `distance` units along `direction`. A collider the
    /// box already overlaps at the start is hit at distance 0. A zero direction or distance makes
    /// it an overlap test of the box at `origin`. Several hits at the same distance: the collider
    /// that was switched on first wins. Shapes are exact (Box2D's contact skin is left out), and
    /// triggers are passed through unless `triggers` is Include.
    std::optional<PhysicsHit> boxCast(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction, float distance,
                                      LayerMask mask = LayerMask::all(),
                                      QueryTriggers triggers = QueryTriggers::Ignore);

    /// Casts and rays longer than this are cut to it.
    static constexpr float kMaxQueryDistance = 100000.0f;

private:
    friend class Collider;
    friend class Rigidbody2D;
    class Callbacks;

    struct TriggerPair {
        Ref<Collider> first;  ///< The collider with the lower id.
        Ref<Collider> second;
        int touching = 0;  ///< Touching fixture pairs (a polygon may have several fixtures).
        bool reported = false;
        bool queued = false;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    b2World& box2d() { return *world_; }
    std::uint64_t nextColliderId() { return ++colliderIds_; }
    /// Wakes the bodies whose fixtures touch the box from `lower` to `upper`, so that a static
    /// collider that appears or moves next to a sleeping body is noticed by it.
    void wakeAround(Vec2 lower, Vec2 upper);
    void touchChanged(b2Contact& contact, int delta);
    /// Delivers the changed pairs; safe to call again from inside a hook it runs.
    void deliverTriggers();
    /// Delivers the changed pairs that involve `collider` only.
    void deliverTriggersOf(const Collider& collider);
    void settlePair(const PairKey& key);
    void notify(Collider& self, Collider& other, bool enter);

    Engine& engine_;
    ContentErrors settingsErrors_;  ///< Before settings_, which is read into it.
    PhysicsSettings settings_;
    std::unique_ptr<Callbacks> callbacks_;
    std::unique_ptr<b2World> world_;
    TrackedSet<Rigidbody2D> bodies_;
    TrackedSet<Collider> colliders_;
    std::map<PairKey, TriggerPair> pairs_;
    std::deque<PairKey> changed_;
    std::uint64_t colliderIds_ = 0;
    std::uint64_t stepCount_ = 0;
};

}  // namespace engine
