#pragma once
// Position, rotation about z and scale of a scene object, and its place in the hierarchy.
//
// Local values are stored; world values are composed through the parents on each read, which for
// this game's shallow hierarchies is cheaper than keeping caches coherent. Every write of the pose
// or the parent is noted in the world (World::noteChanged), so that what follows transforms
// from outside (the physics bodies) updates only what moved.

#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Moves this object under `parent` (nullptr: to the root), as its last child. With
    /// `keepWorldPose` the world position, rotation and scale stay as they were.
    /// A parent inside this object's own subtree is refused.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child `index` in order; throws MissingReference when there is no such child.
    Transform& child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Position among the parent's children (or 0 for a root).
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// A descendant by a path of names, "Arm/Hand"; nullptr when there is none.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    // Local pose, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        noteChanged();
    }
    /// Degrees about z.
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) {
        localRotation_ = degrees;
        noteChanged();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        noteChanged();
    }

    // World pose.
    Vec3 position() const;
    void setPosition(Vec3 p);
    /// Degrees about z: the sum of the local rotations up the hierarchy.
    float rotation() const;
    void setRotation(float degrees);
    /// The z component of the rotation as a unit quaternion, sin(angle / 2).
    float rotationQuaternionZ() const;
    /// Product of the local scales up the hierarchy.
    Vec3 lossyScale() const;
    /// The world right (+x) and up (+y) axes, unit length, unaffected by scale.
    Vec2 right() const;
    Vec2 up() const;
    /// Moves by `delta` in world space.
    void translate(Vec3 delta) { setPosition(position() + delta); }

    /// Maps a point from this object's local space into the world and back.
    Affine2 localToWorld() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

private:
    friend class World;
    void detachFromParent();
    void noteChanged() {
        if (!changeNoted_) noteChangedInWorld();
    }
    void noteChangedInWorld();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    float localRotation_ = 0.0f;
    Vec3 localScale_{1, 1, 1};
    bool changeNoted_ = false;  ///< In the world's list of changes since the last take.
};

}  // namespace engine
