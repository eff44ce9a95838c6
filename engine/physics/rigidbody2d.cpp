/*
 * Keeps an object's transform and its Box2D body in agreement, in both directions. Enabling
 * creates the body from the transform and takes over the colliders that belong to it. Around a
 * step, pushPose carries a transform moved by code to the body, beforeStep imposes the velocity of
 * kinematic and frozen bodies, and afterStep corrects those bodies and writes the result back.
 * rememberPose records both poses after a transfer, so that the next comparison sees only new
 * movement. Settings changed while there is no body are stored and applied when one is created.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_codecs.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

constexpr float kRadToDeg = 180.0f / kPi;

// Kinematic and frozen bodies are Box2D dynamic bodies of this mass whose velocity is imposed
// every step: Box2D's own kinematic bodies have no contacts with static ones, so a kinematic
// arrow would pass a static trigger unseen, and freezing a body by making it kinematic would end
// its contacts with static trigger zones. Against this mass a push moves nothing measurably, and
// the step puts the body back exactly where its velocity takes it.
constexpr float kDrivenMass = 1e9f;

}  // namespace

// ---- settings -----------------------------------------------------------------------------

void Rigidbody2D::setBodyType(BodyType type) {
    if (type == bodyType_) return;
    // Read before the type changes, because velocity() picks its source by the type: a dynamic
    // body turned kinematic keeps its current speed as its driven velocity, and a body leaving
    // Static starts at rest.
    const Vec2 v = velocity();
    bodyType_ = type;
    if (type != BodyType::Static) velocity_ = v;
    applyBodyState();
    if (body_ && !driven() && type == BodyType::Dynamic) body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::setConstraints(RigidbodyConstraints constraints) {
    if (constraints == constraints_) return;
    // Taken under the old constraints, so a body released from FreezeAll reads zero here and
    // starts at rest instead of resuming its earlier velocity.
    const Vec2 v = velocity();
    constraints_ = constraints;
    if (constraints != RigidbodyConstraints::FreezeAll) velocity_ = v;
    applyBodyState();
    if (body_ && !driven() && bodyType_ == BodyType::Dynamic) body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::setSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (!body_) return;
    // The body is disabled, not destroyed, so its fixtures stay attached while its contacts end.
    body_->SetEnabled(simulated);
    // Back in the world, it must notice what it now overlaps even if it or they were asleep.
    if (simulated)
        for (Collider* c : colliders_) c->wakeNeighbours();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    // For a driven body the value is only stored; applyBodyState applies it once the body is no
    // longer driven. The wake-up matters because Box2D does not integrate a sleeping body, which
    // would hang still under its new gravity.
    if (body_ && !driven()) {
        body_->SetGravityScale(scale);
        body_->SetAwake(true);
    }
}

void Rigidbody2D::setMass(float kilograms) {
    // Written as a negated comparison so that NaN is refused as well as zero and negative values.
    if (!(kilograms > 0.0f)) {
        log::once(
            "rigidbody-mass:" + gameObject().path(), log::Level::Error,
            "Rigidbody2D on '" + gameObject().path() + "': a mass must be above 0, not " + std::to_string(kilograms));
        return;
    }
    mass_ = kilograms;
    refreshMass();
}

void Rigidbody2D::setLinearDamping(float damping) {
    linearDamping_ = std::max(0.0f, damping);
    if (body_ && !driven()) body_->SetLinearDamping(linearDamping_);
}

// ---- motion -------------------------------------------------------------------------------

Vec2 Rigidbody2D::velocity() const {
    if (constraints_ == RigidbodyConstraints::FreezeAll || bodyType_ == BodyType::Static) return {};
    // A driven body answers with the imposed value, since contacts may disturb the velocity Box2D
    // holds during the step.
    if (!body_ || driven()) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
    if (constraints_ == RigidbodyConstraints::FreezeAll || bodyType_ == BodyType::Static) return;
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

void Rigidbody2D::addForce(Vec2 force) {
    // The final argument wakes a sleeping body. Without a body the force is dropped, not kept for
    // later.
    if (body_ && bodyType_ == BodyType::Dynamic && !driven()) body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
    if (body_ && bodyType_ == BodyType::Dynamic && !driven())
        body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

Vec2 Rigidbody2D::drivenVelocity() const {
    return constraints_ == RigidbodyConstraints::FreezeAll ? Vec2{} : velocity_;
}

// ---- body ---------------------------------------------------------------------------------

void Rigidbody2D::onEnable() {
    // The steps depend on their order: rememberPose and applyBodyState need the body, and
    // colliders are adopted last, when the body they attach to is fully set up.
    physics_ = &engine().service<PhysicsWorld>();
    const Transform& t = transform();
    const Vec3 p = t.position();
    b2BodyDef def;
    def.type = bodyType_ == BodyType::Static ? b2_staticBody : b2_dynamicBody;
    def.position.Set(p.x, p.y);
    def.angle = t.rotation() * kDegToRad;
    def.enabled = simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics_->box2d().CreateBody(&def);
    rememberPose();
    applyBodyState();
    if (bodyType_ == BodyType::Dynamic && !driven()) body_->SetLinearVelocity({velocity_.x, velocity_.y});
    physics_->bodies_.add(this);
    adoptColliders(gameObject());
}

void Rigidbody2D::onDisable() {
    if (!body_) return;
    b2Body* old = body_;
    body_ = nullptr;  // from here on the colliders below look past this body
    velocity_ = {};
    std::vector<Collider*> attached;
    // Emptied into a local list, so the loop below does not walk colliders_ while colliders detach
    // and attach.
    attached.swap(colliders_);
    // When the whole object goes inactive its colliders switch off right after; only a body
    // switched off on an active object hands its colliders on.
    const bool handOn = gameObject().activeInHierarchy();
    for (Collider* c : attached) {
        c->detach();
        if (handOn && c->live_ && c->isActiveAndEnabled()) c->attach();
    }
    // Box2D destroys the fixtures still on a body along with it, so the colliders are detached
    // first.
    physics_->box2d().DestroyBody(old);
    physics_->bodies_.remove(this);
}

// Walks the whole active subtree, even past objects with a body of their own; the findRigidbody()
// test leaves the colliders of such nested bodies alone. Colliders already on this body are
// skipped, so their shapes are not rebuilt for nothing.
void Rigidbody2D::adoptColliders(GameObject& object) {
    for (const auto& c : object.components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()))
            if (collider->live_ && collider->rigidbody_ != this && collider->findRigidbody() == this) {
                collider->detach();
                collider->attach();
            }
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeInHierarchy()) adoptColliders(child->gameObject());
}

// Brings an existing body in line with the type, constraints and settings. refreshMass must follow
// SetType and SetFixedRotation, because both make Box2D recompute the mass from the fixtures and
// would overwrite the one set here. A static body needs none of the later settings.
void Rigidbody2D::applyBodyState() {
    if (!body_) return;
    const b2BodyType type = bodyType_ == BodyType::Static ? b2_staticBody : b2_dynamicBody;
    if (body_->GetType() != type) body_->SetType(type);
    if (type == b2_staticBody) return;
    body_->SetGravityScale(driven() ? 0.0f : gravityScale_);
    body_->SetLinearDamping(driven() ? 0.0f : linearDamping_);
    body_->SetFixedRotation(driven() || constraints_ != RigidbodyConstraints::None);
    refreshMass();
    if (driven()) {
        const Vec2 v = drivenVelocity();
        body_->SetLinearVelocity({v.x, v.y});
        body_->SetAngularVelocity(0.0f);
    }
    body_->SetAwake(true);
}

void Rigidbody2D::refreshMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    b2MassData md;
    if (driven()) {
        md.mass = kDrivenMass;
        md.center.SetZero();
        md.I = kDrivenMass;
    } else {
        // The shapes give the centre and the inertia (solid fixtures at unit density), the
        // content gives the mass.
        body_->ResetMassData();
        // Inertia is scaled by the same factor as mass, which keeps the shape's resistance to
        // turning in proportion: shapes weighing 2 at unit density with a content mass of 3 get
        // 1.5 times their inertia.
        body_->GetMassData(&md);
        if (md.mass > 0.0f) {
            md.I *= mass_ / md.mass;
            md.mass = mass_;
        } else {
            // No fixture contributes mass, so there is no shape to derive inertia from; with zero
            // inertia Box2D lets no contact turn the body.
            md.mass = mass_;
            md.center.SetZero();
            md.I = 0.0f;
        }
    }
    body_->SetMassData(&md);
}

void Rigidbody2D::rememberPose() {
    const Transform& t = transform();
    transformPosition_ = t.position().xy();
    transformRotation_ = t.rotation();
    const b2Vec2 p = body_->GetPosition();
    bodyPosition_ = {p.x, p.y};
    bodyAngle_ = body_->GetAngle();
}

void Rigidbody2D::pushPose() {
    if (!body_) return;
    const Transform& t = transform();
    const Vec2 p = t.position().xy();
    const float r = t.rotation();
    // Compares the transform with its own remembered values, not with the body, since converting
    // between degrees and radians need not round-trip exactly. An unmoved transform returns here,
    // which lets a resting body stay asleep.
    if (p == transformPosition_ && r == transformRotation_) return;
    body_->SetTransform({p.x, p.y}, r * kDegToRad);
    rememberPose();
    if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
    else
        for (Collider* c : colliders_) c->wakeNeighbours();
}

// Relies on bodyPosition_ being current, so moved transforms must be pushed first. With x = 2, a
// velocity of 5 and dt = 0.02, the body is expected at 2.1; a frozen body has zero velocity and is
// expected where it is.
void Rigidbody2D::beforeStep(float dt) {
    if (!body_ || !driven() || body_->GetType() != b2_dynamicBody) return;
    const Vec2 v = drivenVelocity();
    body_->SetLinearVelocity({v.x, v.y});
    body_->SetAngularVelocity(0.0f);
    // The same sum Box2D's integrator makes, so an undisturbed body needs no correction.
    expectedPosition_ = {bodyPosition_.x + dt * v.x, bodyPosition_.y + dt * v.y};
}

void Rigidbody2D::afterStep() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (driven()) {
        const b2Vec2 p = body_->GetPosition();
        // Exact comparison is intended: contacts may have shifted the body by a tiny amount, and
        // leaving that in would let it drift over many steps.
        if (p.x != expectedPosition_.x || p.y != expectedPosition_.y || body_->GetAngle() != bodyAngle_)
            body_->SetTransform({expectedPosition_.x, expectedPosition_.y}, bodyAngle_);
        const Vec2 v = drivenVelocity();
        body_->SetLinearVelocity({v.x, v.y});
        body_->SetAngularVelocity(0.0f);
    }
    const b2Vec2 p = body_->GetPosition();
    const float a = body_->GetAngle();
    if (p.x == bodyPosition_.x && p.y == bodyPosition_.y && a == bodyAngle_) return;
    Transform& t = transform();
    // Physics is two-dimensional, so the object's own z is kept.
    t.setPosition({p.x, p.y, t.position().z});
    // Rotation is written only when the angle changed, so a body that merely slides does not pick
    // up rounding from the conversion to degrees.
    if (a != bodyAngle_) t.setRotation(a * kRadToDeg);
    // Without this the next pushPose would take the write-back for a move made by code, and set
    // the body's transform and wake it again.
    rememberPose();
}

// Binds the members directly, not through the setters; onEnable and applyBodyState carry their
// values to the body. Velocity is not a field here.
void Rigidbody2D::reflect(TypeBuilder<Rigidbody2D>& t) {
    t.field("bodyType", &Rigidbody2D::bodyType_)
        .field("simulated", &Rigidbody2D::simulated_)
        .field("gravityScale", &Rigidbody2D::gravityScale_)
        .fieldWith<PositiveFloat>("mass", &Rigidbody2D::mass_)
        .fieldWith<NonNegativeFloat>("linearDamping", &Rigidbody2D::linearDamping_)
        .field("constraints", &Rigidbody2D::constraints_);
}

}  // namespace engine
