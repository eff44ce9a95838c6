#pragma once
// Boss 4's fan of five spectral swords: as soon as it starts it makes `Amount` swords at
// `startPos`, waits 2 s, spreads them sideways and up for 1.5 s (each by its distance from the
// middle one), then launches them one by one in the order 1, 3, 0, 2, 4, every one still waiting
// re-aimed each frame at 2 units above the player for the 2 s before each launch. It removes its
// own object with the last launch.

#include <array>
#include <vector>

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class Boss_4_Sword_Movement;

class Boss_4_Sword : public engine::Component {
public:
    static constexpr float kBeforeSpread = 2.0f;  ///< Seconds the swords hang before they spread.
    static constexpr float kSpreadTime = 1.5f;    ///< Seconds of spreading.
    static constexpr float kAimTime = 2.0f;       ///< Seconds of aiming before each launch.
    static constexpr float kAimAbove = 2.0f;      ///< The swords aim this far above the player.
    static constexpr float kRise = 0.5f;          ///< Rise per second per unit of distance from the middle.
    /// Which sword goes when, by creation index.
    static constexpr std::array<int, 5> kLaunchOrder{1, 3, 0, 2, 4};

    engine::TemplateRef objPrefab;             ///< One sword; it carries Boss_4_Sword_Movement.
    engine::Ref<engine::GameObject> startPos;  ///< Where the swords appear (the spawner itself when unset).
    int Amount = 0;                            ///< Swords in the fan; the launch order covers five.
    float spreadSpeed = 0.0f;                  ///< Sideways speed per unit of distance from the middle.

    /// Starts `spawner`.
    void start() override;
    /// Makes, spreads, aims and launches the swords, then destroys the spawner.
    engine::Sequence spawner();

    static void reflect(engine::TypeBuilder<Boss_4_Sword>& t);

private:
    /// Turns every sword still there and not launched toward 2 units above the player.
    void aim(const std::vector<engine::Ref<Boss_4_Sword_Movement>>& swords, const engine::GameObject& player) const;
};

namespace boss_4_sword_detail {
/// Refuses at load a fan of other than five: the launch order names five swords, and any more
/// would hang in the air for good.
struct FanSize {
    static engine::FieldSetter<int> compile(const nlohmann::json& j, engine::CompileContext& ctx);
};
}  // namespace boss_4_sword_detail

}  // namespace game
