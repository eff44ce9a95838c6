#pragma once
// The loaded scene's objects: creation, the lifecycle calls of their components, deferred
// destruction, objects kept across scene loads, and finding by name, tag or component type.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    template <class T>
    T* findObjectOfType() const {
        for (const auto& go : objects_)
            if (go->activeInHierarchy_)
                if (T* t = go->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& go : objects_)
            if (go->activeInHierarchy_)
                for (T* t : go->getComponents<T>()) out.push_back(t);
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

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Handle> startQueue_;
    std::vector<Handle> destroyQueue_;
    std::vector<DelayedDestroy> delayed_;
};

}  // namespace engine
