#pragma once
// Content-file support for the physics types: body types, constraints, layer masks, and the
// checks on numbers that must be positive.

#include <string>

#include "engine/physics/physics_types.h"
#include "engine/reflect/field_checks.h"

namespace engine {

/// "Dynamic", "Kinematic" or "Static".
template <>
struct FieldCodec<BodyType> {
    static std::string typeName() { return "body type"; }
    static FieldSetter<BodyType> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(BodyType t);
};

/// "None", "FreezeRotation" or "FreezeAll".
template <>
struct FieldCodec<RigidbodyConstraints> {
    static std::string typeName() { return "constraints"; }
    static FieldSetter<RigidbodyConstraints> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(RigidbodyConstraints c);
};

/// A list of layer names from project.json, e.g. ["Ground", "Enemy"], checked when the file is
/// compiled. State dumps write the bits as a number.
template <>
struct FieldCodec<LayerMask> {
    static std::string typeName() { return "layer mask"; }
    static FieldSetter<LayerMask> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(LayerMask m) { return m.bits; }
};

}  // namespace engine
