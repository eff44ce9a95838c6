#pragma once
// A scene object: a name, a tag, a physics layer, an active flag, a transform and components.
// Created and destroyed only through the World, which owns it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    Engine& engine() const;
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer index, 0..31.
    int layer() const { return layer_; }
    void setLayer(int layer);

    /// The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// Own flag and every parent's: only such objects update, run sequences and are found.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Deactivating calls onDisable on the enabled components of the subtree and ends their
    /// sequences; activating calls onEnable and queues Start for those that never started.
    void setActive(bool active);

    /// True from the moment a destroy of this object was requested (it still exists this frame).
    bool isDestroying() const { return destroyQueued_; }

    // Components.
    /// Adds a component of type T; onEnable runs at once when the object is active.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), hookBitsOf<T>(), findType(typeid(T)));
        return ref;
    }
    /// Adds a component made by the factory of a registered type.
    Component& addComponent(const TypeInfo& type);

    /// The first component that is a T, or nullptr.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Searches this object, then its descendants depth first; inactive descendants are skipped
    /// unless `includeInactive`.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            GameObject& go = child->gameObject();
            if (!includeInactive && !go.activeInHierarchy()) continue;
            if (T* t = go.getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    /// Searches this object, then its parents.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// "Root/Child/Grandchild", for messages and state dumps.
    std::string path() const;

private:
    friend class World;
    friend class Transform;

    void attach(std::unique_ptr<Component> c, std::uint8_t hooks, const TypeInfo* type);
    const TypeInfo* findType(const std::type_info& type) const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool tornDown_ = false;            ///< onDestroy has run on the subtree; freed at the end of the pass.
    bool kept_ = false;                ///< Survives scene loads.
    std::uint64_t creationOrder_ = 0;  ///< Set by the world: the order of finding by type.
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
