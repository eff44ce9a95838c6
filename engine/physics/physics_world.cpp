#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
/// A box cast counts as touching within this distance (world units).
constexpr float kCastTolerance = 1e-4f;
constexpr int kCastIterations = 32;

Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

/// Box2D's hooks into this world: layer filtering, trigger counting, and no solid contact
/// between two bodies that nothing may move. Such bodies are put back on their own path after
/// each step anyway; disabling the contact spares the solver the impulses of a driven body's
/// huge mass against a wall.
class PhysicsWorld::Callbacks final : public b2ContactListener, public b2ContactFilter {
public:
    explicit Callbacks(PhysicsWorld& world) : world_(world) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return world_.settings_.layersCollide(colliderOf(a)->layer_, colliderOf(b)->layer_);
    }
    void BeginContact(b2Contact* contact) override { world_.touchChanged(*contact, +1); }
    void EndContact(b2Contact* contact) override { world_.touchChanged(*contact, -1); }
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        if (immovable(*contact->GetFixtureA()->GetBody()) && immovable(*contact->GetFixtureB()->GetBody()))
            contact->SetEnabled(false);
    }

private:
    static bool immovable(b2Body& body) {
        if (body.GetType() != b2_dynamicBody) return true;
        const auto* rb = reinterpret_cast<const Rigidbody2D*>(body.GetUserData().pointer);
        return rb && rb->driven();
    }

    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      settings_(PhysicsSettings::read(engine.project(), (engine.content().root() / "project.json").string(),
                                      settingsErrors_)),
      callbacks_(std::make_unique<Callbacks>(*this)),
      world_(std::make_unique<b2World>(toB2(settings_.gravity))) {
    for (const auto& e : settingsErrors_) log::error(e.toString());
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
}

PhysicsWorld::~PhysicsWorld() { world_.reset(); }

// ---- settings -----------------------------------------------------------------------------

void PhysicsWorld::setGravity(Vec2 gravity) {
    settings_.gravity = gravity;
    world_->SetGravity(toB2(gravity));
    // A sleeping body would not notice the change.
    for (Rigidbody2D* rb : bodies_.items())
        if (rb->body_ && rb->body_->GetType() == b2_dynamicBody) rb->body_->SetAwake(true);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (settings_.layersCollide(a, b) == collide) return;
    settings_.setLayersCollide(a, b, collide);
    for (Collider* c : colliders_.items()) {
        if (c->layer_ != a && c->layer_ != b) continue;
        for (b2Fixture* f : c->fixtures_) f->Refilter();
        c->wakeNeighbours();
    }
}

LayerMask PhysicsWorld::layerMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = engine_.project().layerIndex(name);
        if (layer < 0)
            log::once("layer-mask:" + std::string(name), log::Level::Warning,
                      "unknown layer '" + std::string(name) + "' (layers are listed in project.json)");
        else mask = mask | LayerMask::only(layer);
    }
    return mask;
}

// ---- stepping -----------------------------------------------------------------------------

void PhysicsWorld::syncTransforms() {
    engine_.world().forgetChanges();
    for (Rigidbody2D* rb : bodies_.items()) rb->pushPose();
    for (Collider* c : colliders_.items()) c->sync();
}

void PhysicsWorld::syncChanged() {
    const std::vector<Transform*> roots = engine_.world().takeChangedRoots();
    if (roots.empty()) return;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider*> colliders;
    std::vector<const Transform*> open(roots.begin(), roots.end());
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        for (const auto& c : t->gameObject().components()) {
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) {
                if (bodies_.contains(rb)) bodies.push_back(rb);
            } else if (auto* collider = dynamic_cast<Collider*>(c.get())) {
                if (colliders_.contains(collider)) colliders.push_back(collider);
            }
        }
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
    // A full sync goes through the bodies, then the colliders, each in the order they switched
    // on; Box2D's state after a sync (its broad-phase tree among it) depends on that order.
    std::sort(bodies.begin(), bodies.end(),
              [&](const Rigidbody2D* a, const Rigidbody2D* b) { return bodies_.indexOf(a) < bodies_.indexOf(b); });
    std::sort(colliders.begin(), colliders.end(),
              [&](const Collider* a, const Collider* b) { return colliders_.indexOf(a) < colliders_.indexOf(b); });
    for (Rigidbody2D* rb : bodies) rb->pushPose();
    for (Collider* c : colliders) c->sync();
}

void PhysicsWorld::step(float dt) {
    syncTransforms();
    for (Rigidbody2D* rb : bodies_.items()) rb->beforeStep(dt);
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    ++stepCount_;
    for (Rigidbody2D* rb : bodies_.items()) rb->afterStep();
    // Box2D begins and ends contacts in the order of its broad-phase tree, which any other
    // collider reshapes; reporting a step's changes by the pairs' colliders, in the order they
    // switched on, keeps one object's reports in the same order whatever else is in the world.
    std::sort(changed_.begin(), changed_.end());
    deliverTriggers();
}

void PhysicsWorld::wakeAround(Vec2 lower, Vec2 upper) {
    class Waker final : public b2QueryCallback {
    public:
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } waker;
    b2AABB box;
    box.lowerBound = toB2(lower);
    box.upperBound = toB2(upper);
    world_->QueryAABB(&waker, box);
}

// ---- triggers -----------------------------------------------------------------------------

void PhysicsWorld::touchChanged(b2Contact& contact, int delta) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    if (a == b) return;
    if (a->id_ > b->id_) std::swap(a, b);
    const PairKey key{a->id_, b->id_};
    auto [it, added] = pairs_.try_emplace(key);
    TriggerPair& pair = it->second;
    if (added) {
        pair.first = a;
        pair.second = b;
    }
    pair.touching = std::max(0, pair.touching + delta);
    if (!pair.queued) {
        pair.queued = true;
        changed_.push_back(key);
    }
}

void PhysicsWorld::deliverTriggers() {
    // A hook may switch a collider off, which delivers its own pairs from inside this loop;
    // taking one key at a time from the shared queue keeps both in step.
    while (!changed_.empty()) {
        const PairKey key = changed_.front();
        changed_.pop_front();
        settlePair(key);
    }
}

void PhysicsWorld::deliverTriggersOf(const Collider& collider) {
    std::vector<PairKey> mine;
    for (auto it = changed_.begin(); it != changed_.end();) {
        if (it->first == collider.id_ || it->second == collider.id_) {
            mine.push_back(*it);
            it = changed_.erase(it);
        } else {
            ++it;
        }
    }
    for (const PairKey& key : mine) settlePair(key);
}

void PhysicsWorld::settlePair(const PairKey& key) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    TriggerPair& pair = it->second;
    pair.queued = false;
    const Ref<Collider> first = pair.first, second = pair.second;
    bool enter = false;
    if (pair.touching > 0) {
        if (pair.reported) return;
        pair.reported = true;
        enter = true;
    } else {
        const bool wasReported = pair.reported;
        pairs_.erase(it);  // before the hooks, which may change the pairs
        if (!wasReported) return;
    }
    Collider* a = first.get();
    Collider* b = second.get();
    if (!a || !b) return;
    notify(*a, *b, enter);
    // The first side's hooks may have destroyed nothing yet (destruction waits for the frame's
    // end), but they may have switched the second collider off: resolve it again.
    a = first.get();
    b = second.get();
    if (a && b) notify(*b, *a, enter);
}

void PhysicsWorld::notify(Collider& self, Collider& other, bool enter) {
    const Ref<Collider> otherRef = other;
    GameObject& object = self.gameObject();
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
        if (!object.activeInHierarchy()) return;
        Collider* o = otherRef.get();
        if (!o) return;
        Component& c = *object.components()[i];
        if (!c.isActiveAndEnabled()) continue;
        if (enter) Component::guarded(c, "onTriggerEnter", [&] { c.onTriggerEnter(*o); });
        else Component::guarded(c, "onTriggerExit", [&] { c.onTriggerExit(*o); });
    }
}

// ---- queries ------------------------------------------------------------------------------

std::optional<PhysicsHit> PhysicsWorld::rayCast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                QueryTriggers triggers) {
    const float length = direction.length();
    if (!(length > 1e-6f) || !(distance > 0.0f) || !finite(origin) || !finite(direction)) return std::nullopt;
    syncChanged();
    const Vec2 u = direction / length;
    const float reach = std::min(distance, kMaxQueryDistance);

    class Nearest final : public b2RayCastCallback {
    public:
        Nearest(LayerMask mask, QueryTriggers triggers) : mask_(mask), triggers_(triggers) {}
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider* c = colliderOf(f);
            if (!mask_.contains(c->layer_) || (f->IsSensor() && triggers_ == QueryTriggers::Ignore)) return -1.0f;
            if (!hit || fraction < best || (fraction == best && c->id_ < hit->id_)) {
                hit = c;
                best = fraction;
                point_ = point;
                normal_ = normal;
            }
            return fraction;
        }
        Collider* hit = nullptr;
        float best = 1.0f;
        b2Vec2 point_, normal_;

    private:
        LayerMask mask_;
        QueryTriggers triggers_;
    } nearest(mask, triggers);

    world_->RayCast(&nearest, toB2(origin), toB2(origin + u * reach));
    if (!nearest.hit) return std::nullopt;
    return PhysicsHit{nearest.hit, nearest.best * reach, fromB2(nearest.point_), fromB2(nearest.normal_)};
}

std::optional<PhysicsHit> PhysicsWorld::boxCast(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction,
                                                float distance, LayerMask mask, QueryTriggers triggers) {
    const Vec2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    if (!(half.x > 0.0f && half.y > 0.0f) || !finite(origin) || !finite(size) || !finite(direction) ||
        !std::isfinite(angleDegrees)) {
        log::once("box-cast-size", log::Level::Warning, "a box cast needs a finite size above zero; nothing is hit");
        return std::nullopt;
    }
    syncChanged();
    const float length = direction.length();
    const bool moving = length > 1e-6f && distance > 0.0f;
    const Vec2 u = moving ? direction / length : Vec2{};
    const float reach = moving ? std::min(distance, kMaxQueryDistance) : 0.0f;

    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    b2Transform start(toB2(origin), b2Rot(angleDegrees * kDegToRad));
    b2AABB sweep;
    box.ComputeAABB(&sweep, start, 0);
    b2Transform end(toB2(origin + u * reach), start.q);
    b2AABB last;
    box.ComputeAABB(&last, end, 0);
    sweep.Combine(last);

    // Candidates by their boxes first; the exact test below measures each against the cast.
    class Candidates final : public b2QueryCallback {
    public:
        Candidates(LayerMask mask, QueryTriggers triggers) : mask_(mask), triggers_(triggers) {}
        bool ReportFixture(b2Fixture* f) override {
            if (mask_.contains(colliderOf(f)->layer_) && !(f->IsSensor() && triggers_ == QueryTriggers::Ignore))
                found.push_back(f);
            return true;
        }
        std::vector<b2Fixture*> found;

    private:
        LayerMask mask_;
        QueryTriggers triggers_;
    } candidates(mask, triggers);
    world_->QueryAABB(&candidates, sweep);

    b2DistanceProxy boxProxy;
    boxProxy.Set(&box, 0);
    std::optional<PhysicsHit> best;
    for (b2Fixture* f : candidates.found) {
        const b2Shape* shape = f->GetShape();
        // Exact shapes: Box2D's skin around polygons is left out, a circle keeps its radius.
        const float radius = shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.0f;
        b2DistanceProxy proxy;
        proxy.Set(shape, 0);
        b2DistanceInput input;
        input.proxyA = proxy;
        input.proxyB = boxProxy;
        input.transformA = f->GetBody()->GetTransform();
        input.transformB = start;
        input.useRadii = false;

        // The distance between convex shapes along a straight sweep is a convex function of the
        // travel, so Newton steps from the start never pass the first touch.
        float travel = 0.0f;
        Vec2 normal;
        std::optional<Vec2> touch;
        for (int iter = 0; iter < kCastIterations; ++iter) {
            input.transformB.p = toB2(origin + u * travel);
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &input);
            const float gap = out.distance - radius;
            const Vec2 towardBox = out.distance > 0.0f ? fromB2(out.pointB - out.pointA) / out.distance : Vec2{};
            if (gap <= kCastTolerance) {
                touch = fromB2(out.pointA) + towardBox * radius;
                break;
            }
            normal = towardBox;
            const float closing = -(normal.x * u.x + normal.y * u.y);
            if (!moving || closing <= 1e-6f) break;  // moving away: the gap only grows from here
            travel += gap / closing;
            if (travel > reach) break;
        }
        if (!touch) continue;
        Collider* c = colliderOf(f);
        const bool closer =
            !best || travel < best->distance || (travel == best->distance && c->id_ < best->collider->id_);
        if (closer) best = PhysicsHit{c, travel, *touch, travel > 0.0f ? normal : Vec2{}};
    }
    return best;
}

}  // namespace engine
