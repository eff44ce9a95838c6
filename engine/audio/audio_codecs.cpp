/*
 * Turns a clip name in content into a setter that fetches the clip from the ClipLibrary when an
 * object is made, after compile() has refused the names it can already tell are wrong.
 */
#include "engine/audio/audio_codecs.h"

#include "engine/audio/clip_library.h"
#include "engine/audio/clip_names.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

FieldSetter<ClipPtr> FieldCodec<ClipPtr>::compile(const nlohmann::json& j, CompileContext& ctx) {
    if (j.is_null()) return [](ClipPtr& out, const InstanceContext&, int) { out.reset(); };
    std::string name;
    if (!codec::decode(j, name, ctx)) return {};
    if (name.empty()) {
        ctx.error("a clip name cannot be empty (use null for no clip)");
        return {};
    }
    // A content folder with sound definitions knows every clip name before any is built.
    if (const auto known = clipNamesFor(ctx.contentRoot()); known && !known->count(name)) {
        ctx.error("no sound clip named '" + name + "' in the sound definitions");
        return {};
    }
    // Holds its own copy of the name, since it runs after compile() has returned.
    return [name](ClipPtr& out, const InstanceContext& inst, int) {
        // The engine is reached through the first object; without one the field keeps its value.
        if (inst.objects.empty()) return;
        out = inst.objects.front()->engine().service<ClipLibrary>().find(name);
        if (!out) log::once("clip:" + name, log::Level::Error, "no sound clip named '" + name + "'");
    };
}

}  // namespace engine
