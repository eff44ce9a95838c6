#pragma once
// The world's components filed by their concrete type, so that finding by type visits only the
// components that can match instead of every object.
//
// Each concrete type has one group, kept in the order a scan of the whole world meets its
// components: by the creation of their objects, then by their place on the object (components are
// appended and keep their order when others go). A search for a type T looks at the groups whose
// type is a T, decided once per group with dynamic_cast, as getComponent decides, so unregistered
// types and interfaces are found too; the first match among several groups is the one earliest in
// that order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class ComponentIndex {
public:
    /// Whether a component is of the type searched for.
    using Matcher = bool (*)(const Component&);
    template <class T>
    static bool isA(const Component& c) {
        if constexpr (std::is_base_of_v<T, Component>) return true;  // Component itself, or above it
        else return dynamic_cast<const T*>(&c) != nullptr;
    }

    /// Files `c` (already on its object) under its concrete type. `objectOrder` is the creation
    /// number of its object; a component filed later sorts after the object's earlier ones.
    void add(Component& c, std::uint64_t objectOrder);
    /// Takes these components out before they are freed (a component may appear twice).
    void remove(const std::vector<Component*>& freed);

    /// The first component matching `matches` (the test for `type`) whose object is active in
    /// the hierarchy, or nullptr. Cost: the components of the matching types.
    Component* first(std::type_index type, Matcher matches) const;
    /// Every such component, in world order, appended to `out`.
    void all(std::type_index type, Matcher matches, std::vector<Component*>& out) const;

private:
    struct Entry {
        std::uint64_t object;  ///< Creation number of the component's object.
        std::uint64_t filed;   ///< Order of filing, which is the order on the object.
        Component* component;
        bool operator<(const Entry& o) const { return object != o.object ? object < o.object : filed < o.filed; }
    };
    struct Group {
        std::vector<Entry> entries;  ///< Sorted.
        bool touched = false;        ///< Scratch flag of remove().
    };
    /// What is known of one searched-for type: the groups that match it, and up to which group
    /// (groups are only ever appended) that was decided.
    struct Query {
        Matcher matches = nullptr;
        std::vector<const Group*> hits;
        std::vector<const Group*> undecided;  ///< Empty when met; decided once they hold a component.
        std::size_t seen = 0;
    };

    const Query& query(std::type_index type, Matcher matches) const;
    void consider(Query& q, const Group& g) const;

    std::vector<std::unique_ptr<Group>> groups_;
    std::unordered_map<std::type_index, Group*> byType_;
    mutable std::unordered_map<std::type_index, Query> queries_;
    std::uint64_t filed_ = 0;
};

}  // namespace engine
