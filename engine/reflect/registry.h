#pragma once
// The table of component types by name: the one place that maps names in content files to C++
// types. Each type registers itself with a short function next to its class:
//
//     void PlayerMovement::reflect(TypeBuilder<PlayerMovement>& t) {
//         t.field("moveSpeed", &PlayerMovement::moveSpeed)
//          .method("startJump", &PlayerMovement::startJump)
//          .sequence("isGroundedChecker", &PlayerMovement::isGroundedChecker);
//     }
//     registry.add<PlayerMovement>("PlayerMovement");

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"

namespace engine {

class TypeRegistry {
public:
    /// Registers T under `name` and runs T::reflect(builder) when T has one.
    /// Registering a name twice replaces nothing and is a programming error (it throws).
    template <class T>
    TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->hooks = hookBitsOf<T>();
        if constexpr (std::is_default_constructible_v<T>)
            info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        TypeBuilder<T> builder(*info, *this);
        if constexpr (requires { T::reflect(builder); }) T::reflect(builder);
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    /// All registered types, by name.
    std::vector<const TypeInfo*> all() const;

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine
