#pragma once
// How each kind of field is read from content files and written to state dumps.
//
// A codec checks a JSON value once, when the file is compiled, and returns a setter that is
// cheap to run at every instantiation. References resolve at that point: node indexes of the
// compiled file become the objects of the new instance.
//
// To support a new field type, specialise FieldCodec<V> with typeName(), compile() and encode().

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/compile_context.h"
#include "engine/content/template_ref.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/reflect/method_binding.h"
#include "engine/reflect/type_info.h"

namespace engine {

template <class V>
using FieldSetter = std::function<void(V&, const InstanceContext&, int nodeBase)>;

template <class V>
struct FieldCodec;  // specialised below for each supported field type

namespace codec {

/// "the number 5", "the string \"x\"", ... for messages about the value actually found.
std::string describe(const nlohmann::json& value);
/// Reports "expected WHAT, found DESCRIPTION" at the current place.
void expected(JsonReader& reader, std::string_view what, const nlohmann::json& found);

// The plain values need only a reader, so any content format can read them, not just scenes.
bool decode(const nlohmann::json& j, bool& out, JsonReader& reader);
/// A whole number in the int range; anything past it is refused, never wrapped.
bool decode(const nlohmann::json& j, int& out, JsonReader& reader);
bool decode(const nlohmann::json& j, std::uint8_t& out, JsonReader& reader);
bool decode(const nlohmann::json& j, float& out, JsonReader& reader);
bool decode(const nlohmann::json& j, std::string& out, JsonReader& reader);
/// [x, y]; an element that is not a number is reported at its own place.
bool decode(const nlohmann::json& j, Vec2& out, JsonReader& reader);
/// [x, y] or [x, y, z] (z is 0 when left out).
bool decode(const nlohmann::json& j, Vec3& out, JsonReader& reader);
/// "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with every channel from 0 to 1.
bool decode(const nlohmann::json& j, Color& out, JsonReader& reader);
/// The optional argument of a binding: string, integer (in the int range), decimal number or bool.
bool decode(const nlohmann::json& j, Arg& out, JsonReader& reader);

nlohmann::json encode(Vec2 v);
nlohmann::json encode(Vec3 v);
nlohmann::json encode(Color c);
nlohmann::json encode(const Arg& a);
/// The path of a referenced object, or null when the reference is empty.
nlohmann::json encodeObject(const Object* target);

/// A setter that assigns a value decoded once.
template <class V>
FieldSetter<V> constant(const nlohmann::json& j, CompileContext& ctx) {
    V value{};
    if (!decode(j, value, ctx)) return {};
    return [value](V& out, const InstanceContext&, int) { out = value; };
}

/// The instance's object for a compiled node index.
inline GameObject* objectAt(const InstanceContext& inst, int nodeBase, int node) {
    const auto i = static_cast<std::size_t>(nodeBase + node);
    return i < inst.objects.size() ? inst.objects[i] : nullptr;
}

/// The component of a registered type (or one derived from it) on `object`.
Component* componentOfType(const GameObject* object, std::type_index type);

}  // namespace codec

/// Plain values: bool, int, byte, float, string, 2- and 3-vectors and colours.
template <class V>
requires requires(const nlohmann::json& j, V& v, CompileContext& c) { codec::decode(j, v, c); }
struct FieldCodec<V> {
    static std::string typeName() {
        if constexpr (std::is_same_v<V, bool>) return "bool";
        else if constexpr (std::is_same_v<V, int>) return "int";
        else if constexpr (std::is_same_v<V, std::uint8_t>) return "byte";
        else if constexpr (std::is_same_v<V, float>) return "float";
        else if constexpr (std::is_same_v<V, std::string>) return "string";
        else if constexpr (std::is_same_v<V, Vec2>) return "2-vector";
        else if constexpr (std::is_same_v<V, Vec3>) return "3-vector";
        else if constexpr (std::is_same_v<V, Color>) return "colour";
        else return "argument";
    }
    static FieldSetter<V> compile(const nlohmann::json& j, CompileContext& ctx) { return codec::constant<V>(j, ctx); }
    static nlohmann::json encode(const V& v) {
        if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) return v;
        else return codec::encode(v);
    }
};

/// A reference to a scene object: its path in the file ("Canvas/Stats", "./Hit") or null.
template <>
struct FieldCodec<Ref<GameObject>> {
    static std::string typeName() { return "object reference"; }
    static FieldSetter<Ref<GameObject>> compile(const nlohmann::json& j, CompileContext& ctx) {
        if (j.is_null()) return [](Ref<GameObject>& out, const InstanceContext&, int) { out.reset(); };
        if (!j.is_string()) {
            codec::expected(ctx, "an object path or null", j);
            return {};
        }
        const int node = ctx.resolveObject(j.get<std::string>());
        if (node < 0) return {};
        return [node](Ref<GameObject>& out, const InstanceContext& inst, int base) {
            out = codec::objectAt(inst, base, node);
        };
    }
    static nlohmann::json encode(const Ref<GameObject>& r) { return codec::encodeObject(r.get()); }
};

/// A reference to a component: the path of the object that carries it, or null.
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
    static std::string typeName() { return "component reference"; }
    static FieldSetter<Ref<T>> compile(const nlohmann::json& j, CompileContext& ctx) {
        if (j.is_null()) return [](Ref<T>& out, const InstanceContext&, int) { out.reset(); };
        if (!j.is_string()) {
            codec::expected(ctx, "an object path or null", j);
            return {};
        }
        const int node = ctx.resolveObject(j.get<std::string>());
        if (node < 0 || !ctx.hasComponent(node, typeid(T), {})) return {};
        return [node](Ref<T>& out, const InstanceContext& inst, int base) {
            GameObject* go = codec::objectAt(inst, base, node);
            out = go ? go->getComponent<T>() : nullptr;
        };
    }
    static nlohmann::json encode(const Ref<T>& r) {
        const T* t = r.get();
        return codec::encodeObject(t ? &t->gameObject() : nullptr);
    }
};

/// A template by resource path, or null.
template <>
struct FieldCodec<TemplateRef> {
    static std::string typeName() { return "template"; }
    static FieldSetter<TemplateRef> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(const TemplateRef& t) {
        return t.empty() ? nlohmann::json(nullptr) : nlohmann::json(t.path);
    }
};

/// A method or sequence of a component, with its argument.
template <>
struct FieldCodec<MethodBinding> {
    static std::string typeName() { return "method binding"; }
    static FieldSetter<MethodBinding> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(const MethodBinding& b);
};

/// A list of any supported type.
template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string typeName() { return "list of " + FieldCodec<V>::typeName(); }
    static FieldSetter<std::vector<V>> compile(const nlohmann::json& j, CompileContext& ctx) {
        if (!j.is_array()) {
            codec::expected(ctx, "a list", j);
            return {};
        }
        std::vector<FieldSetter<V>> items;
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            CompileContext::Scope at(ctx, i);
            auto set = FieldCodec<V>::compile(j[i], ctx);
            ok = ok && static_cast<bool>(set);
            items.push_back(std::move(set));
        }
        if (!ok) return {};
        return [items = std::move(items)](std::vector<V>& out, const InstanceContext& inst, int base) {
            out.clear();
            out.reserve(items.size());
            for (const auto& set : items) {
                V v{};
                set(v, inst, base);
                out.push_back(std::move(v));
            }
        };
    }
    static nlohmann::json encode(const std::vector<V>& values) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& v : values) a.push_back(FieldCodec<V>::encode(v));
        return a;
    }
};

}  // namespace engine
