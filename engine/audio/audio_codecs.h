#pragma once
// Content-file support for the audio types: clips by name.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/reflect/field_codec.h"

namespace engine {

/// A clip by its library name ("Footsteps/0"), or null. Resolved (and built, when it is the first
/// use) when the object is made; a name the library does not hold leaves the field empty and is
/// logged once.
template <>
struct FieldCodec<ClipPtr> {
    static std::string typeName() { return "sound clip"; }
    static FieldSetter<ClipPtr> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(const ClipPtr& c) { return c ? nlohmann::json(c->name()) : nlohmann::json(nullptr); }
};

}  // namespace engine
