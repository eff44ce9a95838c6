#pragma once
// A marker some arrows put on the player: for 3 seconds the player's strikes do nothing and the
// player's sprite blinks between two looks; it removes itself.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/reflect/field_codec.h"
#include "engine/reflect/registry.h"
#include "engine/render/draw_list.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

/// How a sprite is drawn: the engine's material with a tint. The blink looks are flat
/// silhouettes in a colour; the normal look is the texture untinted.
struct SpriteLook {
    engine::Material material = engine::Material::Normal;
    engine::Color color = engine::Color::white();

    void applyTo(engine::SpriteRenderer& sprite) const;
    bool operator==(const SpriteLook&) const = default;
};

class PlayerCantAttack : public engine::Component {
public:
    /// Seconds of scaled time the marker lives.
    static constexpr float kLifetime = 3.0f;
    /// Registration type of the marker with the rewind recorder.
    static constexpr int kRewindType = 3;

    /// True while a marker exists.
    static bool instance;

    SpriteLook _b{engine::Material::Flat, engine::Color(0, 0, 0, 1)};  ///< First blink look.
    SpriteLook _w{engine::Material::Flat, engine::Color(1, 1, 1, 1)};  ///< Second blink look.
    SpriteLook usuall;                                                 ///< Restored at the end.
    engine::Ref<engine::GameObject> player;                            ///< The object named "Player", found at start.
    float _t = 0.0f;                                                   ///< Blink clock, real seconds.

    void start() override;
    void onDestroy() override;

    /// Every frame, in real time: follows the player and switches its sprite's look.
    engine::Sequence blinking();

    static void reflect(engine::TypeBuilder<PlayerCantAttack>& t);
};

}  // namespace game

namespace engine {

/// A sprite look in content: {"material": "Normal" | "Flat", "color": colour}; both keys are
/// optional (Normal, white).
template <>
struct FieldCodec<game::SpriteLook> {
    static std::string typeName() { return "sprite look"; }
    static FieldSetter<game::SpriteLook> compile(const nlohmann::json& j, CompileContext& ctx);
    static nlohmann::json encode(const game::SpriteLook& look);
};

}  // namespace engine
