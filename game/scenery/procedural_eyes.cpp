/*
 * Shifts the pupils of a group of eyes according to the group's position and depth, and converts
 * the eye entries to and from JSON. DrawEyes works in one pass from the current transforms and
 * keeps no state between calls. The field check on maxZFar protects its arithmetic, because the
 * depth is divided by that value. clampLength is shared with Level3Eye.
 */
#include "game/scenery/procedural_eyes.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/reflect/field_checks.h"

namespace game {

using engine::Vec2;

// Shortens v to maxLength without turning it: (3, 4) with a limit of 1 is scaled by 0.2 to (0.6,
// 0.8). The zero test keeps a zero vector away from the division.
Vec2 clampLength(Vec2 v, float maxLength) {
    const float length = v.length();
    if (length <= maxLength || length <= 0.0f) return v;
    return v * (maxLength / length);
}

namespace {

/// A depth divisor: any number but 0.
struct NonZeroFloat {
    static engine::FieldSetter<float> compile(const nlohmann::json& j, engine::CompileContext& ctx) {
        return engine::codec::checked<float>(
            j, ctx, [](float v) { return v != 0.0f; }, "a number other than 0");
    }
};

/// The smallest angle between two rotations about z, in degrees from 0 to 180.
float angleBetween(float a, float b) {
    // Rotations can differ by more than a full turn, and the short way round counts: 350 and 10
    // differ by 340, which becomes 20.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

}  // namespace

void ProceduralEyes::DrawEyes() {
    const engine::Transform& self = transform();
    // The pull towards the centre is one half at depth 0 and nothing at maxZFar: with maxZFar 10,
    // z 0 gives 0.5 and z 10 gives 0.
    const float t = (maxZFar - self.position().z) / maxZFar * 0.5f;
    const Vec2 centre = self.localPosition().xy();
    for (const Eye& entry : Eyes) {
        engine::Transform& eye = entry.eye->transform();
        const Vec2 at = eye.localPosition().xy();
        const Vec2 looked = engine::lerp(at, centre, t);
        Vec2 offset = clampLength(looked - at, entry.radius);
        // An eye turned away from the group looks the mirrored way.
        if (angleBetween(eye.rotation(), self.rotation()) > 60.0f) offset.x = -offset.x;
        eye.child(0).setLocalPosition({offset.x, offset.y, 0.0f});
    }
}

void ProceduralEyes::reflect(engine::TypeBuilder<ProceduralEyes>& t) {
    t.field("preview", &ProceduralEyes::preview)
        .fieldWith<NonZeroFloat>("maxZFar", &ProceduralEyes::maxZFar)
        .field("Eyes", &ProceduralEyes::Eyes);
}

}  // namespace game

namespace engine {

FieldSetter<game::ProceduralEyes::Eye> FieldCodec<game::ProceduralEyes::Eye>::compile(const nlohmann::json& j,
                                                                                      CompileContext& ctx) {
    if (!j.is_object()) {
        codec::expected(ctx, "an object with \"eye\" and \"radius\"", j);
        return {};
    }
    // This default stays in place when the "eye" key is absent and clears the reference. An absent
    // "radius" likewise leaves 0, which holds the pupil at the eye's centre.
    FieldSetter<Ref<GameObject>> setEye = [](Ref<GameObject>& out, const InstanceContext&, int) { out.reset(); };
    float radius = 0.0f;
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        CompileContext::Scope scope(ctx, key);
        if (key == "eye") {
            setEye = FieldCodec<Ref<GameObject>>::compile(value, ctx);
            ok = static_cast<bool>(setEye) && ok;
        } else if (key == "radius") {
            // The decoding stands before "&& ok" so that it still runs, and can report its own
            // error, after an earlier key has failed.
            ok = codec::decode(value, radius, ctx) && ok;
        } else {
            ctx.error("unknown key '" + key + "' (eye, radius)");
            ok = false;
        }
    }
    if (!ok) return {};
    return [setEye = std::move(setEye), radius](game::ProceduralEyes::Eye& out, const InstanceContext& inst, int base) {
        setEye(out.eye, inst, base);
        out.radius = radius;
    };
}

nlohmann::json FieldCodec<game::ProceduralEyes::Eye>::encode(const game::ProceduralEyes::Eye& eye) {
    return {{"eye", codec::encodeObject(eye.eye.get())}, {"radius", eye.radius}};
}

}  // namespace engine
