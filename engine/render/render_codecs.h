#pragma once
// Content-file support for the render types: sprites by name, materials by name, sorting
// layers, and numbers that must stay in range.

#include <string>

#include "engine/reflect/field_checks.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"

namespace engine {

/// The kind of need (engine/content/resource_needs.h) a sprite field reports: its sprite's name.
inline constexpr std::string_view kSpriteNeed = "sprite";

/// A sprite by its library name ("player/idle_0"), or null. Resolved when the object is built;
/// a name the library does not hold leaves the field empty and is logged once. A name that the
/// installed sprite name check rejects (engine/render/sprite_names.h) is an error of the file.
template <>
struct FieldCodec<SpritePtr> {
    static std::string typeName() { return "sprite"; }
    static FieldSetter<SpritePtr> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(const SpritePtr& s) { return s ? nlohmann::json(s->name) : nlohmann::json(nullptr); }
};

inline constexpr codec::NameTable<Material, 2> kMaterialNames{{{"Normal", Material::Normal}, {"Flat", Material::Flat}}};

/// "Normal" or "Flat".
template <>
struct FieldCodec<Material> {
    static std::string typeName() { return "material"; }
    static FieldSetter<Material> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(Material m) { return codec::nameOf(m, kMaterialNames); }
};

/// A sorting layer name from project.json, checked when the file is compiled.
struct SortingLayerName {
    static FieldSetter<std::string> compile(const nlohmann::json& j, CompileContext& ctx);
};

}  // namespace engine
