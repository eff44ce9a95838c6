/*
 * Implements a scene object that owns its components but leaves activation and component
 * bookkeeping to its World. Every way of adding a component ends in attach, which fills in the
 * back links before the World hears of it. Layer changes are reported to the World through the
 * transform.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/reflect/registry.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

// Components go before the transform's links are gone, so their destructors may still look up.
GameObject::~GameObject() { components_.clear(); }

Engine& GameObject::engine() const { return world_->engine(); }

void GameObject::setActive(bool active) { world_->setActive(*this, active); }

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    world_->noteChanged(transform_);  // colliders refilter
}

Component& GameObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.create();
    Component& ref = *c;
    attach(std::move(c), type.hooks, &type);
    return ref;
}

void GameObject::attach(std::unique_ptr<Component> c, std::uint8_t hooks, const TypeInfo* type) {
    c->owner_ = this;
    c->hooks_ = hooks;
    c->type_ = type;
    // Taken before the move empties c; the component itself stays put when the vector grows.
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->onComponentAdded(ref);
}

const TypeInfo* GameObject::findType(const std::type_info& type) const {
    return world_->engine().registry().find(std::type_index(type));
}

std::string GameObject::path() const {
    std::string p = name_;
    // Prepends each ancestor's name in turn: "Grandchild", then "Child/Grandchild", then
    // "Root/Child/Grandchild".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

}  // namespace engine
