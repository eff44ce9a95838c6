/*
 * Owns the objects and takes their components through enable, start, update, disable and destroy.
 * Activity changes run through refreshActive, which caches each object's effective state; a
 * component's first enabling queues it for runStarts, and the update passes skip it until it has
 * started. Destroying is split: destroy queues handles, then processDestroys runs the hooks and
 * freeDestroyed releases the memory, once the index, update lists and change list have dropped
 * their raw pointers. The waiting queues hold handles because a target may be freed before its
 * turn.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

World::World(Engine& engine) : engine_(engine) {}

// Runs the teardown hooks while the world's members still exist; the engine's scheduler must still
// be alive, since teardown calls it.
World::~World() { clearAll(); }

GameObject& World::createObject(std::string name, Transform* parent, bool active) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    go.creationOrder_ = ++objectsMade_;
    objects_.push_back(std::move(owned));
    go.activeSelf_ = active;
    // Set directly, as there are no components to notify yet. An active child under an inactive
    // parent gets activeSelf_ true but activeInHierarchy_ false.
    go.activeInHierarchy_ = active && (!parent || parent->gameObject().activeInHierarchy_);
    if (parent) {
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
    }
    return go;
}

// ---- activation ---------------------------------------------------------------------------

void World::setActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    object.activeSelf_ = active;
    refreshActive(object);
}

void World::onParentChanged(GameObject& object) { refreshActive(object); }

// Works from the parent's cached flag, so parents must be refreshed before children. An unchanged
// result ends the walk, since the subtree depends on it: setActive(true) under an inactive parent
// stops here.
void World::refreshActive(GameObject& object) {
    const Transform* parent = object.transform_.parent_;
    const bool now = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = now;

    // Callbacks may add components or re-parent children; walk by index over what was there.
    const std::size_t count = object.components_.size();
    // A component added by a callback is left to onComponentAdded, which reads the flag set above;
    // the second bound covers a list that became shorter.
    for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (now) {
            if (c.enabled_) notifyEnable(c);
        } else {
            if (c.enabledNotified_) notifyDisable(c);
            // Sequences end with the object's activity even for a disabled component; setEnabled
            // on its own leaves them running.
            engine_.scheduler().stopAll(c);
        }
    }
    const std::vector<Transform*> children = object.transform_.children_;
    for (Transform* child : children)
        if (child->parent_ == &object.transform_) refreshActive(child->gameObject());
}

void World::setEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (!c.owner_->activeInHierarchy_ || c.destroyed_) return;
    if (enabled) notifyEnable(c);
    else if (c.enabledNotified_) notifyDisable(c);
}

void World::notifyEnable(Component& c) {
    if (c.enabledNotified_ || c.destroyed_) return;
    // Set before the callback, so a nested call cannot fire onEnable twice, and onDisable later
    // has something to answer.
    c.enabledNotified_ = true;
    Component::guarded(c, "onEnable", [&] { c.onEnable(); });
    // Start happens once in a component's life, so enabling it again does not queue it again; the
    // two flags cover before and after its turn.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(c.handle());
    }
}

void World::notifyDisable(Component& c) {
    c.enabledNotified_ = false;
    Component::guarded(c, "onDisable", [&] { c.onDisable(); });
}

void World::onComponentAdded(Component& c) {
    // Filed before onEnable, which may already look for it.
    index_.add(c, c.owner_->creationOrder_);
    // Membership lasts as long as the component; enabling and disabling leave these lists alone,
    // because the update passes test the flags themselves.
    if (c.hooks_ & kHookUpdate) updateList_.push_back(&c);
    if (c.hooks_ & kHookLateUpdate) lateUpdateList_.push_back(&c);
    if (c.owner_->activeInHierarchy_ && c.enabled_) notifyEnable(c);
}

// ---- frame phases -------------------------------------------------------------------------

void World::runStarts() {
    // Starts may instantiate objects whose components then start in this same pass, before any
    // of them updates; the queue is therefore read by index while it grows.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        auto* c = static_cast<Component*>(Object::resolve(startQueue_[i]));
        if (!c) continue;
        // Cleared before the checks: a component disabled while it waited is dropped here, and its
        // next enabling can queue it again.
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        Component::guarded(*c, "start", [&] { c->start(); });
    }
    startQueue_.clear();
}

void World::runUpdates() {
    // Components added during the pass wait for the next frame. The list may grow but must not
    // shrink meanwhile, which holds as destroy only queues.
    for (std::size_t i = 0, n = updateList_.size(); i < n; ++i) {
        Component* c = updateList_[i];
        if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_ && !c->destroyed_)
            Component::guarded(*c, "update", [&] { c->update(); });
    }
}

void World::runLateUpdates() {
    for (std::size_t i = 0, n = lateUpdateList_.size(); i < n; ++i) {
        Component* c = lateUpdateList_[i];
        if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_ && !c->destroyed_)
            Component::guarded(*c, "lateUpdate", [&] { c->lateUpdate(); });
    }
}

// ---- destruction --------------------------------------------------------------------------

void World::destroy(Object& target, float delay) {
    if (delay > 0.0f) {
        // At time 10, a delay of 2 is due at 12. The target is not marked as queued, so several
        // requests may wait and the earliest one wins.
        delayed_.push_back({target.handle(), engine_.time().time() + static_cast<double>(delay)});
        return;
    }
    queueDestroy(target);
}

void World::queueDestroy(Object& target) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
    }
    destroyQueue_.push_back(target.handle());
}

void World::processDestroys() {
    const double now = engine_.time().time();
    // A small tolerance, so that a delay of n frames of delta is not missed by rounding.
    constexpr double kEpsilon = 1e-6;
    for (auto& d : delayed_) {
        // With now at 2.9999995, a target due at 3.0 is taken, since 3.0 is not above 3.0000005.
        if (d.due > now + kEpsilon) continue;
        if (Object* o = Object::resolve(d.target)) queueDestroy(*o);
        d.target = {};
    }
    std::erase_if(delayed_, [](const DelayedDestroy& d) { return d.target == Handle{}; });

    while (!destroyQueue_.empty()) {
        std::vector<Handle> batch;
        // Hooks may destroy more objects; those requests land in the emptied queue and form the
        // next batch, still within this call.
        batch.swap(destroyQueue_);
        destroyNow(batch);
    }
}

void World::destroyNow(const std::vector<Handle>& targets) {
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    for (Handle h : targets) {
        Object* o = Object::resolve(h);
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            teardown(*go, objects);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            if (c->destroyed_) continue;
            teardownComponent(*c);
            components.push_back(c);
        }
    }
    freeDestroyed(objects, components);
}

void World::teardownComponent(Component& c) {
    if (c.enabledNotified_) notifyDisable(c);
    engine_.scheduler().stopAll(c);
    // Only destruction cancels invokes; deactivating the object stops sequences but leaves invokes
    // pending.
    engine_.scheduler().cancelAllInvokes(c);
    c.destroyed_ = true;
    Component::guarded(c, "onDestroy", [&] { c.onDestroy(); });
}

void World::teardown(GameObject& object, std::vector<GameObject*>& freed) {
    if (object.tornDown_) return;
    // The whole subtree goes inactive first (onDisable, sequences end), then every component
    // hears onDestroy; children are freed with their parent.
    object.destroyQueued_ = true;
    object.activeSelf_ = false;
    refreshActive(object);
    std::vector<GameObject*> subtree{&object};
    // Breadth first, reading the list as it grows: A with children B and C, and D under B, gives
    // A, B, C, D, so parents hear onDestroy before their children.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform_.children_) subtree.push_back(&child->gameObject());
    for (GameObject* go : subtree) {
        if (go->tornDown_) continue;
        go->tornDown_ = true;
        go->destroyQueued_ = true;
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            if (!go->components_[i]->destroyed_) teardownComponent(*go->components_[i]);
        freed.push_back(go);
    }
}

void World::freeDestroyed(std::vector<GameObject*>& objects, std::vector<Component*>& components) {
    if (objects.empty() && components.empty()) return;
    // A component destroyed just before its object in the same batch appears twice in this list.
    std::vector<Component*> unfiled = components;
    for (GameObject* go : objects)
        for (auto& c : go->components_) {
            // Also marks a component that a hook added after its object's turn in teardown;
            // otherwise the update lists would keep a pointer to freed memory.
            c->destroyed_ = true;
            unfiled.push_back(c.get());
        }
    index_.remove(unfiled);
    if (!objects.empty() && !changed_.empty())
        std::erase_if(changed_, [](const Transform* t) { return t->owner_->tornDown_; });
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(updateList_, gone);
    std::erase_if(lateUpdateList_, gone);

    for (Component* c : components) {
        // Lone components go before the objects, because this reads the owner, which may be in the
        // same batch.
        auto& list = c->owner_->components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (GameObject* go : objects) {
        // All links are undone before any object is freed, as a parent may be in this list too; a
        // surviving parent must not keep the child's pointer.
        go->transform_.detachFromParent();
        go->transform_.children_.clear();
    }
    // Mark by pointer identity, then erase in one pass; unique_ptr frees each object and its
    // components, whose handles read as empty from here on.
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    // Erasing keeps the remaining objects in creation order, which the find functions rely on for
    // "first".
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) {
        return std::binary_search(objects.begin(), objects.end(), p.get());
    });
}

// The flag sits on whichever object is the root now, so siblings are kept as well. A child later
// moved out from under that root does not take the flag along.
void World::keepAcrossLoads(GameObject& object) {
    Transform* root = &object.transform_;
    while (root->parent_) root = root->parent_;
    root->gameObject().kept_ = true;
}

bool World::isKeptAcrossLoads(const GameObject& object) const {
    const Transform* root = &object.transform_;
    while (root->parent_) root = root->parent_;
    return root->gameObject().kept_;
}

void World::clearScene() {
    std::vector<GameObject*> freed;
    // Read by index because hooks may create objects; a new root that is not kept is torn down in
    // this same pass.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& go = *objects_[i];
        if (go.transform_.parent_ || go.kept_) continue;
        teardown(go, freed);
    }
    std::vector<Component*> none;
    freeDestroyed(freed, none);
    // Requests made by the objects of the old scene end with them.
    std::erase_if(destroyQueue_, [](Handle h) { return Object::resolve(h) == nullptr; });
    // A kept object's handle still resolves, so its pending destroy carries over into the next
    // scene.
    std::erase_if(delayed_, [](const DelayedDestroy& d) { return Object::resolve(d.target) == nullptr; });
}

void World::clearAll() {
    for (auto& go : objects_) go->kept_ = false;
    clearScene();
    destroyQueue_.clear();
    delayed_.clear();
    startQueue_.clear();
}

// ---- changes ------------------------------------------------------------------------------

void World::addChanged(Transform& transform) {
    transform.changeNoted_ = true;
    changed_.push_back(&transform);
}

// Flags mark the noted ancestors: in A > B > C with C and A noted, C's walk passes the unnoted B,
// meets A and drops C, leaving A alone. The flags are cleared only afterwards, since every walk
// reads them.
std::vector<Transform*> World::takeChangedRoots() {
    std::vector<Transform*> roots;
    for (Transform* t : changed_) {
        bool covered = false;
        for (const Transform* p = t->parent_; p && !covered; p = p->parent_) covered = p->changeNoted_;
        if (!covered) roots.push_back(t);
    }
    forgetChanges();
    return roots;
}

void World::forgetChanges() {
    for (Transform* t : changed_) t->changeNoted_ = false;
    changed_.clear();
}

// ---- finding ------------------------------------------------------------------------------

GameObject* World::find(std::string_view name) const {
    const std::size_t slash = name.find('/');
    const std::string_view first = name.substr(0, slash);
    for (const auto& go : objects_) {
        if (!go->activeInHierarchy_ || go->name_ != first) continue;
        if (slash == std::string_view::npos) return go.get();
        // For "A/B/C" the child search gets "B/C". If it fails or ends at an inactive object, the
        // next object named A is tried, so duplicate names do not hide a match.
        Transform* t = go->transform_.find(name.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (const auto& go : objects_)
        if (go->activeInHierarchy_ && go->tag_ == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (go->activeInHierarchy_ && go->tag_ == tag) out.push_back(go.get());
    return out;
}

}  // namespace engine
