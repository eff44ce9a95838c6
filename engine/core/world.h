#pragma once
// The loaded scene's objects: creation, the lifecycle calls of their components, deferred
// destruction, objects kept across scene loads, and finding by name, tag or component type.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_index.h"
#include "engine/core/game_object.h"

namespace engine {

class Engine;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    /// Creates an empty object (no components) under `parent`, or at the root.
    GameObject& createObject(std::string name, Transform* parent = nullptr, bool active = true);

    /// Destroys an object (with its subtree) or a single component at the end of this frame, or
    /// once `delay` seconds of scaled time have passed. Until then it exists as usual.
    void destroy(Object& target, float delay = 0.0f);
    /// Keeps a root object (and its subtree) when the next scenes load. For a child, its root.
    void keepAcrossLoads(GameObject& object);
    bool isKeptAcrossLoads(const GameObject& object) const;

    // Finding. Only objects active in the hierarchy are seen.
    /// The first object named `name`; "A/B/C" names a path: an object A, its child B, B's child C.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// The first component that is a T (enabled or not) on an object active in the hierarchy,
    /// in creation order of the objects, then in order on the object; nullptr when there is none.
    /// Costs in proportion to the components that are a T, not to the world.
    template <class T>
    T* findObjectOfType() const {
        Component* c = index_.first(typeid(T), &ComponentIndex::isA<T>);
        return c ? dynamic_cast<T*>(c) : nullptr;
    }
    /// Every such component, in the same order.
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<Component*> found;
        index_.all(typeid(T), &ComponentIndex::isA<T>, found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
        return out;
    }

    /// Every object, active or not, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t objectCount() const { return objects_.size(); }

    // Frame phases, called by the engine in this order.
    /// Start for every component that became active and enabled and has not started.
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    /// Frees what was destroyed this frame and what is due of the delayed destroys.
    void processDestroys();

    /// Frees every object that is not kept across loads, at once (a scene load).
    void clearScene();
    /// Frees everything, kept objects too (engine shutdown).
    void clearAll();

    // Called by GameObject, Component and Transform.
    void setActive(GameObject& object, bool active);
    void setEnabled(Component& component, bool enabled);
    void onComponentAdded(Component& component);
    void onParentChanged(GameObject& object);

    // What moved. State kept outside the objects (the physics bodies) follows them from this.
    /// Notes that `transform`'s object changed in a way such state must follow: its pose (which
    /// moves its whole subtree), its parent, its layer, or a setting of one of its components.
    /// Transforms and objects note their own changes; a component notes its own settings.
    /// Noting an object again before the next take costs nothing.
    void noteChanged(Transform& transform) {
        if (!transform.changeNoted_) addChanged(transform);
    }
    /// The transforms noted since the last take, leaving out those under another noted one (a
    /// noted subtree stands for all the changes inside it), in the order first noted; forgets
    /// all of them. Objects freed in between are not among them.
    std::vector<Transform*> takeChangedRoots();
    /// Forgets what was noted (after bringing everything up to date by other means).
    void forgetChanges();

private:
    struct DelayedDestroy {
        Handle target;
        double due;
    };

    void refreshActive(GameObject& object);
    void notifyEnable(Component& c);
    void notifyDisable(Component& c);
    void queueDestroy(Object& target);
    void teardown(GameObject& object, std::vector<GameObject*>& freed);
    void teardownComponent(Component& c);
    void freeDestroyed(std::vector<GameObject*>& objects, std::vector<Component*>& components);
    void destroyNow(const std::vector<Handle>& targets);
    void addChanged(Transform& transform);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Handle> startQueue_;
    std::vector<Handle> destroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    ComponentIndex index_;
    std::uint64_t objectsMade_ = 0;    ///< Creation numbers of objects, for the index's order.
    std::vector<Transform*> changed_;  ///< Noted since the last take, each once.
};

}  // namespace engine
