#pragma once
// A group of eyes whose pupils all look toward this component's own point: each pupil (child 0
// of its eye) leaves the eye's centre toward that point, no farther than the eye's radius, by a
// share that falls with the group's depth. Recomputed every frame; no state.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"

namespace game {

/// `v` shortened to length `maxLength` when it is longer; otherwise `v` itself.
engine::Vec2 clampLength(engine::Vec2 v, float maxLength);

class ProceduralEyes : public engine::Component {
public:
    /// One eye of the group.
    struct Eye {
        engine::Ref<engine::GameObject> eye;  ///< The eye; its child 0 is the pupil.
        float radius = 0.0f;                  ///< How far the pupil may leave the eye's centre.
    };

    bool preview = true;    ///< Carried: there is no editor to preview the eyes in.
    float maxZFar = -5.0f;  ///< Depth at which the pupils no longer turn toward the point.
    std::vector<Eye> Eyes;  ///< Set in the scene.

    void update() override { DrawEyes(); }
    /// Places every pupil.
    void DrawEyes();

    static void reflect(engine::TypeBuilder<ProceduralEyes>& t);
};

}  // namespace game

namespace engine {

/// An eye in content: {"eye": object path, "radius": number}; a missing radius is 0.
template <>
struct FieldCodec<game::ProceduralEyes::Eye> {
    static std::string typeName() { return "eye"; }
    static FieldSetter<game::ProceduralEyes::Eye> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(const game::ProceduralEyes::Eye& eye);
};

}  // namespace engine
