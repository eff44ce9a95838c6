/*
 * Converts physics enums and layer masks between content JSON and their C++ values. Compiling
 * checks the JSON and returns a setter holding the finished value, or an empty setter when a layer
 * list is wrong. Each enum uses one table for both directions, so a name that is written out reads
 * back as the same value.
 */
#include "engine/physics/physics_codecs.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/content/project_settings.h"

namespace engine {

namespace {

constexpr codec::NameTable<BodyType, 3> kBodyTypes{
    {{"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}}};

constexpr codec::NameTable<RigidbodyConstraints, 3> kConstraints{
    {{"None", RigidbodyConstraints::None},
     {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
     {"FreezeAll", RigidbodyConstraints::FreezeAll}}};

}  // namespace

FieldSetter<BodyType> FieldCodec<BodyType>::compile(const nlohmann::json& j, CompileContext& ctx) {
    return codec::byName(j, ctx, kBodyTypes, "body type");
}
nlohmann::json FieldCodec<BodyType>::encode(BodyType t) { return codec::nameOf(t, kBodyTypes); }

FieldSetter<RigidbodyConstraints> FieldCodec<RigidbodyConstraints>::compile(const nlohmann::json& j,
                                                                            CompileContext& ctx) {
    return codec::byName(j, ctx, kConstraints, "constraint");
}
nlohmann::json FieldCodec<RigidbodyConstraints>::encode(RigidbodyConstraints c) {
    return codec::nameOf(c, kConstraints);
}

FieldSetter<LayerMask> FieldCodec<LayerMask>::compile(const nlohmann::json& j, CompileContext& ctx) {
    if (!j.is_array()) {
        codec::expected(ctx, "a list of layer names", j);
        return {};
    }
    LayerMask mask;
    bool ok = true;
    // A bad element does not end the loop, so the names after it are still checked in the same
    // pass.
    for (std::size_t i = 0; i < j.size(); ++i) {
        CompileContext::Scope at(ctx, i);
        std::string name;
        if (!codec::decode(j[i], name, ctx)) {
            ok = false;
            continue;
        }
        const int layer = ctx.project().layerIndex(name);
        if (layer < 0) {
            ctx.error("unknown layer '" + name + "' (layers are listed in project.json)");
            ok = false;
            continue;
        }
        // Listing a layer twice changes nothing; layers 1 and 3 give bits 2 | 8 = 10.
        mask = mask | LayerMask::only(layer);
    }
    // One bad name rejects the whole list rather than leaving a partial mask. An empty list passes
    // and gives a mask that contains no layer.
    if (!ok) return {};
    return [mask](LayerMask& out, const InstanceContext&, int) { out = mask; };
}

}  // namespace engine
