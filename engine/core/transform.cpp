/*
 * Composes a scene object's world pose from stored local values by walking up the parent links,
 * and converts world values back to local ones when they are written. Both directions build on
 * localToWorld() for x and y, while z follows its own scale-and-offset chain. Hierarchy edits keep
 * parent_ and the parent's children_ in step, and report to the owner's world so that it can
 * follow what moved.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // isChildOf() starts at the parent and so does not count the object itself, hence the separate
    // test. A cycle would make the loops up the parents endless.
    if (parent == this || (parent && parent->isChildOf(*this))) return;

    // Read before the links change, since these values are composed through the old parent.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);

    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        // Local scale is world scale over the new parent's: 6 under a parent of 2 becomes 3. Where
        // the parent's scale is near zero, the world value is stored undivided.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    // Needed without keepWorldPose too: the local values stay, but the world pose they give may
    // differ.
    noteChanged();
    owner_->world().onParentChanged(*owner_);
}

void Transform::noteChangedInWorld() { owner_->world().noteChanged(*this); }

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform& Transform::child(int index) const {
    if (index < 0 || index >= childCount()) {
        throw MissingReference("'" + owner_->name() + "' has no child " + std::to_string(index) + " (it has " +
                               std::to_string(childCount()) + ")");
    }
    return *children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the index counts the other siblings: moving A to 2 in A, B, C
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// An empty path returns this object. Among children of the same name the first one is taken, with
// no going back if the rest of the path fails under it.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_) {
            if (c->owner_->name() == name) {
                next = c;
                break;
            }
        }
        at = next;
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Affine2 Transform::localToWorld() const {
    Affine2 m = Affine2::trs(localPosition_.xy(), localRotation_, localScale_.xy());
    // Parents multiply from the left, so a point goes through the innermost transform first and
    // the root's last.
    for (const Transform* p = parent_; p; p = p->parent_)
        m = Affine2::trs(p->localPosition_.xy(), p->localRotation_, p->localScale_.xy()) * m;
    return m;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

void Transform::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    noteChanged();
}

float Transform::rotation() const {
    float r = localRotation_;
    // The sum is not wrapped: 350 under a parent at 20 reads 370.
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::setRotation(float degrees) {
    localRotation_ = degrees - (parent_ ? parent_->rotation() : 0.0f);
    noteChanged();
}

float Transform::rotationQuaternionZ() const { return std::sin(rotation() * kDegToRad * 0.5f); }

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

Vec2 Transform::right() const {
    const float r = rotation() * kDegToRad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    const float r = rotation() * kDegToRad;
    return {-std::sin(r), std::cos(r)};
}

// z does not rotate; it moves with the parents' z and is scaled by their z scale.
Vec3 Transform::transformPoint(Vec3 local) const {
    const Vec2 xy = localToWorld().apply(local.xy());
    float z = local.z;
    // From this object up to the root: local z 1 with position 2 and scale 3 becomes 2 + 1 * 3 =
    // 5.
    for (const Transform* t = this; t; t = t->parent_) z = t->localPosition_.z + z * t->localScale_.z;
    return {xy.x, xy.y, z};
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec2 xy = localToWorld().inverse().apply(world.xy());
    // Undo the z composition from the root down.
    std::vector<const Transform*> chain;
    for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
    float z = world.z;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* t = *it;
        // Offset off first, then scale, the reverse of transformPoint(): (5 - 2) / 3 = 1. A
        // flattened z scale has no inverse, so z becomes 0 at that level.
        z = std::fabs(t->localScale_.z) < 1e-12f ? 0.0f : (z - t->localPosition_.z) / t->localScale_.z;
    }
    return {xy.x, xy.y, z};
}

}  // namespace engine
