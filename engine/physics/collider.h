#pragma once
// The base of the 2D colliders: a shape in its object's local space that touches other shapes,
// or, as a trigger, only reports what overlaps it.
//
// A collider belongs to the nearest Rigidbody2D on its object or above it; with none, it is
// static where its object is. It follows its object's position, rotation and lossy scale, and
// its offset and other settings, from the next step or query after they change (the setters note
// the change, so a query need not look at every collider to find it). Switched off (or
// off with its object) it has no contacts, is not found by queries, and reports an exit to every
// trigger it was inside.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider : public Component {
public:
    /// Reports overlaps and does not push.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { change(isTrigger_, trigger); }
    /// Centre of the shape in the object's local space.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset) { change(offset_, offset); }
    /// 0 or more; contacts use the geometric mean of both colliders'.
    float friction() const { return friction_; }
    void setFriction(float friction) { change(friction_, friction); }
    /// 0 (no bounce) to 1 (keeps all speed); contacts use the larger.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness) { change(bounciness_, bounciness); }

    /// The world-space box around the shape as its transform places it now (also while off).
    Rect bounds() const;
    /// The body carrying this collider, or nullptr when it is static or switched off.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    /// The physics layer of its object.
    int layer() const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Collider>& t);

    /// Receives a collider's outline, already mapped into the target space.
    class ShapeSink {
    public:
        virtual ~ShapeSink() = default;
        /// A simple polygon of any winding, convex or not.
        virtual void polygon(const std::vector<Vec2>& points) = 0;
        virtual void circle(Vec2 centre, float radius) = 0;
    };

protected:
    /// Sets a setting and notes the change, so that the next query rebuilds the shape.
    template <class V>
    void change(V& setting, V value) {
        setting = std::move(value);
        noteChanged();
    }
    /// Emits the shape, mapping points of the object's local space by `toTarget`.
    virtual void emitShapes(const Affine2& toTarget, ShapeSink& sink) const = 0;
    /// Whether the subclass's own geometry fields differ from those of the last build.
    virtual bool geometryChanged() const = 0;
    /// Notes the subclass's geometry fields as built.
    virtual void rememberGeometry() = 0;

    /// The scale a radius gets from `m`: the longer of its two axes.
    static float radiusScale(const Affine2& m);

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    class FixtureSink;

    void noteChanged();
    Rigidbody2D* findRigidbody() const;
    /// Maps the object's local space into the space of the body that will carry the shapes.
    Affine2 toBodySpace() const;
    void attach();
    void detach();
    void buildFixtures();
    void destroyFixtures();
    /// Follows changes made by code since the last step: a new body above, a moved static
    /// collider, changed fields or scale (rebuilt), a changed layer (refiltered).
    void sync();
    bool builtStateChanged(const Affine2& toBody) const;
    void wakeNeighbours();

    PhysicsWorld* physics_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* body_ = nullptr;     ///< Carries the fixtures: the rigidbody's, or ownBody_.
    b2Body* ownBody_ = nullptr;  ///< A static body of this collider's own when no rigidbody is above.
    std::vector<b2Fixture*> fixtures_;
    std::uint64_t id_ = 0;  ///< Order of first switching on, for pairs and ties.
    int layer_ = 0;         ///< The layer the fixtures were filtered with.
    bool live_ = false;     ///< Between onEnable and onDisable.

    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    // What the fixtures were built from.
    Affine2 builtToBody_;
    Vec2 builtOffset_;
    bool builtTrigger_ = false;
    float builtFriction_ = 0.0f;
    float builtBounciness_ = 0.0f;
    Vec2 ownPosition_;  ///< The transform's pose when ownBody_ was last placed.
    float ownRotation_ = 0.0f;
};

}  // namespace engine
