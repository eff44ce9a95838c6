#pragma once
// Field values with a rule beyond their type: number ranges, and enums read by name. Components
// pick them with `t.fieldWith<PositiveFloat>("mass", &Rigidbody2D::mass)`.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/field_codec.h"

namespace engine {
namespace codec {

/// Decodes a V and accepts it only when `fits(value)`; otherwise reports "expected RULE, found
/// VALUE" at the value.
template <class V, class Fits>
FieldSetter<V> checked(const nlohmann::json& j, CompileContext& ctx, Fits fits, std::string_view rule) {
    V value{};
    if (!decode(j, value, ctx)) return {};
    if (!fits(value)) {
        ctx.error("expected " + std::string(rule) + ", found " + j.dump());
        return {};
    }
    return [value](V& out, const InstanceContext&, int) { out = value; };
}

/// The names of an enum's values as content files write them.
template <class E, std::size_t N>
using NameTable = std::array<std::pair<std::string_view, E>, N>;

/// One of the names of `table`; an unknown name is reported with the list of known ones.
template <class E, std::size_t N>
FieldSetter<E> byName(const nlohmann::json& j, CompileContext& ctx, const NameTable<E, N>& table,
                      std::string_view what) {
    std::string name;
    if (!decode(j, name, ctx)) return {};
    std::string choices;
    for (const auto& [text, value] : table) {
        if (text == name) return [v = value](E& out, const InstanceContext&, int) { out = v; };
        choices += (choices.empty() ? "" : ", ") + std::string(text);
    }
    ctx.error("unknown " + std::string(what) + " '" + name + "' (" + choices + ")");
    return {};
}

/// The name of `value` in `table`, or null.
template <class E, std::size_t N>
nlohmann::json nameOf(E value, const NameTable<E, N>& table) {
    for (const auto& [text, v] : table)
        if (v == value) return std::string(text);
    return nullptr;
}

}  // namespace codec

/// A number above zero (a mass, a radius, a camera's size, a lifetime).
struct PositiveFloat {
    static FieldSetter<float> compile(const nlohmann::json& j, CompileContext& ctx) {
        return codec::checked<float>(
            j, ctx, [](float v) { return v > 0.0f; }, "a number above 0");
    }
};

/// A number of zero or more (a damping, a friction, an emission rate).
struct NonNegativeFloat {
    static FieldSetter<float> compile(const nlohmann::json& j, CompileContext& ctx) {
        return codec::checked<float>(
            j, ctx, [](float v) { return v >= 0.0f; }, "a number of 0 or more");
    }
};

/// A whole number of zero or more (a particle limit).
struct NonNegativeInt {
    static FieldSetter<int> compile(const nlohmann::json& j, CompileContext& ctx) {
        return codec::checked<int>(
            j, ctx, [](int v) { return v >= 0; }, "a whole number of 0 or more");
    }
};

/// A 2-vector with both parts above zero (a box's size).
struct PositiveSize {
    static FieldSetter<Vec2> compile(const nlohmann::json& j, CompileContext& ctx) {
        return codec::checked<Vec2>(
            j, ctx, [](Vec2 v) { return v.x > 0.0f && v.y > 0.0f; }, "x and y above 0");
    }
};

/// A 2-vector with both parts from 0 to 1 (anchors, pivots).
struct UnitFractions {
    static FieldSetter<Vec2> compile(const nlohmann::json& j, CompileContext& ctx) {
        return codec::checked<Vec2>(
            j, ctx, [](Vec2 v) { return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f; },
            "fractions [x, y] from 0 to 1");
    }
};

}  // namespace engine
