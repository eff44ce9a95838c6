#include "engine/render/render_codecs.h"

#include "engine/content/project_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_names.h"

namespace engine {

FieldSetter<SpritePtr> FieldCodec<SpritePtr>::compile(const nlohmann::json& j, CompileContext& ctx) {
    if (j.is_null()) return [](SpritePtr& out, const InstanceContext&, int) { out.reset(); };
    std::string name;
    if (!codec::decode(j, name, ctx)) return {};
    // Where the content has art definitions, they are where every sprite comes from, so a name
    // they do not produce is a mistake in the file rather than a sprite that may turn up later.
    if (auto message = checkSpriteName(ctx.contentRoot(), name)) {
        ctx.error(std::move(*message));
        return {};
    }
    ctx.needs(kSpriteNeed, name);
    return [name](SpritePtr& out, const InstanceContext& inst, int) {
        if (inst.objects.empty()) return;
        out = inst.objects.front()->engine().service<SpriteLibrary>().resolve(name);
        if (!out) log::once("sprite:" + name, log::Level::Error, "no sprite named '" + name + "'");
    };
}

FieldSetter<Material> FieldCodec<Material>::compile(const nlohmann::json& j, CompileContext& ctx) {
    return codec::byName(j, ctx, kMaterialNames, "material");
}

FieldSetter<std::string> SortingLayerName::compile(const nlohmann::json& j, CompileContext& ctx) {
    std::string name;
    if (!codec::decode(j, name, ctx)) return {};
    if (ctx.project().sortingLayerIndex(name) < 0) {
        ctx.error("unknown sorting layer '" + name + "' (sorting layers are listed in project.json)");
        return {};
    }
    return [name](std::string& out, const InstanceContext&, int) { out = name; };
}

}  // namespace engine
