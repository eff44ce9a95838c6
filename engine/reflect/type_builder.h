#pragma once
// The builder handed to a component's reflect function.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/type_info.h"

namespace engine {

class TypeRegistry;

namespace detail {

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string get(const Arg& a) { return std::get<std::string>(a); }
};
template <>
struct ArgTraits<const std::string&> : ArgTraits<std::string> {};
template <>
struct ArgTraits<std::string_view> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string_view get(const Arg& a) { return std::get<std::string>(a); }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int get(const Arg& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float get(const Arg& a) { return std::get<float>(a); }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool get(const Arg& a) { return std::get<bool>(a); }
};

/// Looks up a registered type's info; defined in registry.cpp so this header needs no registry.
const TypeInfo* findRegistered(const TypeRegistry& registry, std::type_index type);

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeInfo& info, const TypeRegistry& registry) : info_(info), registry_(registry) {}

    /// A field set from content by `name`. V needs a FieldCodec (numbers, strings, vectors,
    /// colours, references, template references, lists of these, ...).
    template <class V, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, V C::*member) {
        return fieldWith<FieldCodec<V>>(std::move(name), member);
    }

    /// A field read by a codec of its own (a string that must name a sorting layer, say);
    /// `Codec::compile` checks the value, the field type's own codec writes state dumps.
    template <class Codec, class V, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& fieldWith(std::string name, V C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<V>::typeName();
        f.compile = [member](const nlohmann::json& value, CompileContext& ctx) -> FieldApplier {
            auto set = Codec::compile(value, ctx);
            if (!set) return {};
            return [member, set = std::move(set)](Component& c, const InstanceContext& inst, int base) {
                set(static_cast<T&>(c).*member, inst, base);
            };
        };
        f.encode = [member](const Component& c) { return FieldCodec<V>::encode(static_cast<const T&>(c).*member); };
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    /// A method reachable by name, with no argument.
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, void (C::*fn)()) {
        replaceOrAdd(info_.methods, MethodInfo{std::move(name), ArgKind::None,
                                               [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    /// A method reachable by name, with one string, int, float or bool argument.
    template <class C, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, void (C::*fn)(A)) {
        using Tr = detail::ArgTraits<A>;
        replaceOrAdd(info_.methods, MethodInfo{std::move(name), Tr::kind, [fn](Component& c, const Arg& a) {
                                                   (static_cast<T&>(c).*fn)(Tr::get(a));
                                               }});
        return *this;
    }
    /// A method whose argument the content check also tests with `Check::check(const Arg&,
    /// ArgContext&)` wherever an animation event calls it (a sound name that must be one of the
    /// game's, say).
    template <class Check, class C, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& methodWith(std::string name, void (C::*fn)(A)) {
        method(name, fn);
        for (auto& m : info_.methods)
            if (m.name == name) m.checkArg = &Check::check;
        return *this;
    }

    /// A sequence startable by name (from code, animation events or buttons).
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& sequence(std::string name, Sequence (C::*fn)()) {
        replaceOrAdd(info_.sequences, SequenceInfo{std::move(name), ArgKind::None, [fn](Component& c, const Arg&) {
                                                       return (static_cast<T&>(c).*fn)();
                                                   }});
        return *this;
    }
    template <class C, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& sequence(std::string name, Sequence (C::*fn)(A)) {
        using Tr = detail::ArgTraits<A>;
        replaceOrAdd(info_.sequences, SequenceInfo{std::move(name), Tr::kind, [fn](Component& c, const Arg& a) {
                                                       return (static_cast<T&>(c).*fn)(Tr::get(a));
                                                   }});
        return *this;
    }

    /// Takes over the fields, methods and sequences of the registered base type B, so that a
    /// derived type is also found where a B is asked for. Register B first.
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& base() {
        const TypeInfo* b = detail::findRegistered(registry_, typeid(B));
        if (!b) throw std::logic_error("register the base type before " + info_.name);
        info_.bases.push_back(b->type);
        info_.bases.insert(info_.bases.end(), b->bases.begin(), b->bases.end());
        for (const auto& f : b->fields) replaceOrAdd(info_.fields, FieldInfo(f));
        for (const auto& m : b->methods) replaceOrAdd(info_.methods, MethodInfo(m));
        for (const auto& s : b->sequences) replaceOrAdd(info_.sequences, SequenceInfo(s));
        return *this;
    }

private:
    template <class Item>
    static void replaceOrAdd(std::vector<Item>& items, Item item) {
        for (auto& existing : items)
            if (existing.name == item.name) {
                existing = std::move(item);
                return;
            }
        items.push_back(std::move(item));
    }

    TypeInfo& info_;
    const TypeRegistry& registry_;
};

}  // namespace engine
