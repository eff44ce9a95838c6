/*
 * Keeps each type's info under two keys: the name map owns it, and the type map holds a plain
 * pointer to the same object.
 */
#include "engine/reflect/registry.h"

#include <stdexcept>

namespace engine {

namespace detail {
const TypeInfo* findRegistered(const TypeRegistry& registry, std::type_index type) { return registry.find(type); }
}  // namespace detail

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    // Checked before either map changes, so a refused name leaves the table as it was.
    if (byName_.count(info->name)) throw std::logic_error("component type registered twice: " + info->name);
    TypeInfo& ref = *info;
    byType_[ref.type] = &ref;
    // Moving the unique_ptr leaves the object itself in place, so `ref` and the pointer in byType_
    // stay good.
    byName_.emplace(ref.name, std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

}  // namespace engine
