/*
 * Turns collider outlines into Box2D fixtures and keeps them in step with the component. Enabling
 * attaches the collider to the nearest rigidbody up the hierarchy that has a body, or else to a
 * static body of its own. sync then compares the present state with the copies taken at the last
 * build, and reattaches, rebuilds, moves or refilters accordingly; disabling undoes the
 * attachment. The outline is emitted through a sink, so the same code yields fixtures in body
 * space and bounds in world space.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/convex_pieces.h"
#include "engine/physics/physics_codecs.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

/// Box2D merges points closer than half a slop and cannot use slivers; pieces below this are left out.
bool usablePiece(const std::vector<Vec2>& piece) {
    if (piece.size() < 3 || piece.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        // The modulo includes the closing edge from the last point to the first. Finiteness needs
        // its own test, since a NaN length would compare false against the slop and pass.
        const Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || (b - a).length() < b2_linearSlop) return false;
    }
    return signedArea2(piece) > 2.0f * b2_linearSlop * b2_linearSlop;
}

/// Collects the world box around a collider's outline.
class BoundsSink final : public Collider::ShapeSink {
public:
    void polygon(const std::vector<Vec2>& points) override {
        for (const Vec2& p : points) add(p, 0.0f);
    }
    void circle(Vec2 centre, float radius) override { add(centre, radius); }

    Rect rect(Vec2 fallback) const {
        if (!any_) return {fallback.x, fallback.y, 0.0f, 0.0f};
        return {lo_.x, lo_.y, hi_.x - lo_.x, hi_.y - lo_.y};
    }

private:
    void add(Vec2 p, float r) {
        const Vec2 lo{p.x - r, p.y - r}, hi{p.x + r, p.y + r};
        // The first shape sets the box outright; merging it with the initial corners would stretch
        // the box to a point outside the outline.
        if (!any_) {
            lo_ = lo;
            hi_ = hi;
            any_ = true;
            return;
        }
        lo_ = {std::min(lo_.x, lo.x), std::min(lo_.y, lo.y)};
        hi_ = {std::max(hi_.x, hi.x), std::max(hi_.y, hi.y)};
    }
    Vec2 lo_, hi_;
    bool any_ = false;
};

// The tolerance is absolute near zero and relative for large values: about 0.00001 around 0, about
// 0.01 around 1000.
bool nearlyEqual(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::max(std::fabs(a), std::fabs(b))); }

// Rotating bodies recompute the same placement with rounding noise; only a real change rebuilds.
bool samePlacement(const Affine2& m, const Affine2& n) {
    return nearlyEqual(m.a, n.a) && nearlyEqual(m.b, n.b) && nearlyEqual(m.c, n.c) && nearlyEqual(m.d, n.d) &&
           nearlyEqual(m.tx, n.tx) && nearlyEqual(m.ty, n.ty);
}

}  // namespace

/// Turns a collider's outline into fixtures on its body.
class Collider::FixtureSink final : public ShapeSink {
public:
    explicit FixtureSink(Collider& collider) : collider_(collider) {}

    void polygon(const std::vector<Vec2>& points) override {
        // Box2D polygons must be convex and have a limited number of vertices, so the outline is
        // split first. Unusable pieces are dropped one by one and the rest of the outline still
        // collides.
        const auto pieces = convexPieces(points, b2_maxPolygonVertices);
        if (pieces.empty()) skipped = true;
        for (const auto& piece : pieces) {
            if (!usablePiece(piece)) {
                skipped = true;
                continue;
            }
            b2Vec2 v[b2_maxPolygonVertices];
            for (std::size_t i = 0; i < piece.size(); ++i) v[i].Set(piece[i].x, piece[i].y);
            b2PolygonShape shape;
            shape.Set(v, static_cast<int32>(piece.size()));
            add(shape);
        }
    }

    void circle(Vec2 centre, float radius) override {
        if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) {
            skipped = true;
            return;
        }
        b2CircleShape shape;
        shape.m_p.Set(centre.x, centre.y);
        shape.m_radius = radius;
        add(shape);
    }

    bool skipped = false;

private:
    void add(const b2Shape& shape) {
        b2FixtureDef def;
        // CreateFixture clones the shape, so pointing at the caller's local one is enough.
        def.shape = &shape;
        // Triggers weigh nothing: a large hit box must not move the body's centre of mass.
        def.density = collider_.isTrigger_ ? 0.0f : 1.0f;
        def.friction = collider_.friction_;
        def.restitution = collider_.bounciness_;
        def.isSensor = collider_.isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
        // destroyFixtures relies on this list to remove just this collider's fixtures from a body
        // that others may share.
        collider_.fixtures_.push_back(collider_.body_->CreateFixture(&def));
    }

    Collider& collider_;
};

int Collider::layer() const { return gameObject().layer(); }

void Collider::noteChanged() { world().noteChanged(transform()); }

float Collider::radiusScale(const Affine2& m) {
    // Lengths of the two transformed axes, which rotation leaves alone: a scale of 2 by 3 gives 3,
    // so a radius of 0.5 becomes 1.5.
    return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

// Measured from the current transform and fields, not from the fixtures, so it needs no body and
// shows changes that sync has not yet applied.
Rect Collider::bounds() const {
    BoundsSink sink;
    emitShapes(transform().localToWorld(), sink);
    return sink.rect(transform().position().xy());
}

Rigidbody2D* Collider::findRigidbody() const {
    // Starts at the collider's own object. A rigidbody without a Box2D body is passed over, and
    // the search goes on to the parents.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->body_) return rb;
    return nullptr;
}

Affine2 Collider::toBodySpace() const {
    const Transform& own = transform();
    const Transform& carrier = rigidbody_ ? rigidbody_->transform() : own;
    // The common case, a root object carrying its own shapes, needs no trigonometry: this runs
    // for every collider at every step and query.
    if (&carrier == &own && !own.parent()) {
        // Its body already has the object's position and rotation, which leaves only the scale to
        // put into the shapes.
        const Vec3 s = own.localScale();
        return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f};
    }
    // Box2D bodies have no scale, so the pose is taken with scale 1 and the scale stays in the
    // result. With an unrotated carrier at x 10, a child at world x 13 lands at 3.
    const Affine2 pose = Affine2::trs(carrier.position().xy(), carrier.rotation(), {1.0f, 1.0f});
    return pose.inverse() * transform().localToWorld();
}

void Collider::onEnable() {
    physics_ = &engine().service<PhysicsWorld>();
    // The id is drawn once and kept when the collider is disabled and enabled again.
    if (id_ == 0) id_ = physics_->nextColliderId();
    live_ = true;
    physics_->colliders_.add(this);
    attach();
}

void Collider::onDisable() {
    // Cleared first, so that a sync during or after the teardown cannot attach the collider again.
    live_ = false;
    if (!physics_) return;
    detach();
    physics_->colliders_.remove(this);
    // Now, while this collider still exists to be named in the reports.
    physics_->deliverTriggersOf(*this);
}

// Needs physics_ to be set. The mass is refreshed after the fixtures are built because Box2D
// derives it from their densities.
void Collider::attach() {
    if (body_) return;
    rigidbody_ = findRigidbody();
    if (rigidbody_) {
        body_ = rigidbody_->body_;
        rigidbody_->colliders_.push_back(this);
    } else {
        const Transform& t = transform();
        // Remembered so that sync can tell when the object has moved away from where its static
        // body was put.
        ownPosition_ = t.position().xy();
        ownRotation_ = t.rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(ownPosition_.x, ownPosition_.y);
        def.angle = ownRotation_ * kDegToRad;
        ownBody_ = physics_->box2d().CreateBody(&def);
        body_ = ownBody_;
    }
    buildFixtures();
    if (rigidbody_) rigidbody_->refreshMass();
    wakeNeighbours();
}

void Collider::detach() {
    if (!body_) return;
    // The fixtures go while body_ still points at their body. Only a body created by this collider
    // is destroyed below; a rigidbody's body merely loses these fixtures.
    destroyFixtures();
    if (rigidbody_) {
        auto& list = rigidbody_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (rigidbody_->body_) rigidbody_->refreshMass();
    }
    if (ownBody_) physics_->box2d().DestroyBody(ownBody_);
    ownBody_ = nullptr;
    body_ = nullptr;
    rigidbody_ = nullptr;
}

void Collider::buildFixtures() {
    layer_ = layer();
    const Affine2 toBody = toBodySpace();
    FixtureSink sink(*this);
    emitShapes(toBody, sink);
    if (sink.skipped)
        log::once("collider-degenerate:" + gameObject().path() + ":" + typeName(), log::Level::Warning,
                  typeName() + " on '" + gameObject().path() +
                      "': a shape is too small or has no area and is left out of the physics");
    // Recorded even when shapes were skipped, so a shape that is merely too small is not rebuilt
    // at every sync.
    builtToBody_ = toBody;
    builtOffset_ = offset_;
    builtTrigger_ = isTrigger_;
    builtFriction_ = friction_;
    builtBounciness_ = bounciness_;
    rememberGeometry();
}

void Collider::destroyFixtures() {
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    fixtures_.clear();
}

// The layer is left out on purpose: a new one needs only a refilter, which sync does without
// rebuilding.
bool Collider::builtStateChanged(const Affine2& toBody) const {
    return geometryChanged() || offset_ != builtOffset_ || isTrigger_ != builtTrigger_ || friction_ != builtFriction_ ||
           bounciness_ != builtBounciness_ || !samePlacement(toBody, builtToBody_);
}

void Collider::sync() {
    if (!live_ || !isActiveAndEnabled()) return;
    // Covers a rigidbody that was added, removed or reached through a new parent: the fixtures
    // must move to another body, so everything is redone.
    if (!body_ || findRigidbody() != rigidbody_) {
        detach();
        attach();
        return;
    }
    bool moved = false;
    // Moving the static body keeps its fixtures, as their placement relative to it is unchanged.
    // Under a rigidbody, a shift against the carrier shows up in builtStateChanged instead.
    if (ownBody_) {
        const Transform& t = transform();
        const Vec2 p = t.position().xy();
        const float r = t.rotation();
        if (p != ownPosition_ || r != ownRotation_) {
            ownPosition_ = p;
            ownRotation_ = r;
            ownBody_->SetTransform({p.x, p.y}, r * kDegToRad);
            moved = true;
        }
    }
    if (builtStateChanged(toBodySpace())) {
        destroyFixtures();
        buildFixtures();
        if (rigidbody_) rigidbody_->refreshMass();
        wakeNeighbours();
        return;
    }
    if (layer() != layer_) {
        layer_ = layer();
        // Box2D applies changed filtering to existing contacts only after a refilter.
        for (b2Fixture* f : fixtures_) f->Refilter();
        moved = true;
    }
    if (moved) wakeNeighbours();
}

void Collider::wakeNeighbours() {
    if (!body_ || fixtures_.empty()) return;
    if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
    b2AABB box;
    // b2AABB starts uninitialised, so the first fixture seeds the box before the others are
    // combined into it. Child index 0 suffices because polygons and circles have a single child.
    fixtures_.front()->GetShape()->ComputeAABB(&box, body_->GetTransform(), 0);
    for (b2Fixture* f : fixtures_) {
        b2AABB one;
        f->GetShape()->ComputeAABB(&one, body_->GetTransform(), 0);
        box.Combine(one);
    }
    // Sleeping bodies are not simulated, so one resting here would not react to the changed shape
    // until something woke it.
    physics_->wakeAround({box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y});
}

void Collider::reflect(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger_)
        .field("offset", &Collider::offset_)
        .fieldWith<NonNegativeFloat>("friction", &Collider::friction_)
        .fieldWith<NonNegativeFloat>("bounciness", &Collider::bounciness_);
}

}  // namespace engine
