#pragma once
// A body that moves its object by physics: gravity, forces, impulses and contacts. The colliders
// of its object and of its descendants (down to the next Rigidbody2D) are its shapes.
//
// The body exists while the component is enabled and its object active; switching it off (or
// off its object) takes it out of the world and forgets its velocity, and its colliders move to
// the next body above or become static. Code that moves the transform moves the body at the next
// step or query; the step writes the body's pose back into the transform.

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/registry.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

class Rigidbody2D : public Component {
public:
    BodyType bodyType() const { return bodyType_; }
    void setBodyType(BodyType type);
    /// A body that is not simulated has no contacts and is not found by queries.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);
    /// Multiplies the world's gravity for this body (Dynamic only).
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Kilograms; values of 0 or less are refused (logged once).
    float mass() const { return mass_; }
    void setMass(float kilograms);
    /// Slows the body's velocity by this fraction per second (roughly); 0 or more.
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float damping);
    RigidbodyConstraints constraints() const { return constraints_; }
    /// FreezeAll holds the body exactly where its transform puts it, against gravity and pushes,
    /// while its triggers keep reporting; FreezeRotation keeps its rotation.
    void setConstraints(RigidbodyConstraints constraints);

    /// World units per second. A frozen body reports zero.
    Vec2 velocity() const;
    /// Ignored while the body is frozen (FreezeAll) or static.
    void setVelocity(Vec2 velocity);
    /// A force in newtons (kg units / s²) at the centre of mass for the next step only (Dynamic).
    void addForce(Vec2 force);
    /// An impulse in kg units / s at the centre of mass, changing the velocity at once (Dynamic).
    void addImpulse(Vec2 impulse);

    /// The colliders whose shapes this body carries; valid until one of them is switched off.
    const std::vector<Collider*>& attachedColliders() const { return colliders_; }

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Rigidbody2D>& t);

private:
    friend class Collider;
    friend class PhysicsWorld;

    /// Kinematic or frozen: moved only by its own velocity, never by contacts.
    bool driven() const { return bodyType_ == BodyType::Kinematic || constraints_ == RigidbodyConstraints::FreezeAll; }
    /// The velocity a driven body keeps.
    Vec2 drivenVelocity() const;
    void applyBodyState();
    void refreshMass();
    void rememberPose();
    /// Moves the body to its transform when code moved the transform.
    void pushPose();
    void beforeStep(float dt);
    void afterStep();
    /// Moves the colliders below this object that belong to this body (now that it exists) onto it.
    void adoptColliders(GameObject& object);

    BodyType bodyType_ = BodyType::Dynamic;
    bool simulated_ = true;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float linearDamping_ = 0.0f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vec2 velocity_;  ///< Until the body exists; the velocity of a kinematic body.

    PhysicsWorld* physics_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;
    Vec2 transformPosition_;  ///< The transform's pose at the last push or write-back.
    float transformRotation_ = 0.0f;
    Vec2 bodyPosition_;       ///< The body's pose at the same moment.
    float bodyAngle_ = 0.0f;  ///< Radians.
    Vec2 expectedPosition_;   ///< Where a driven body must be after the step.
};

}  // namespace engine
