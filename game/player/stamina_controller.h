#pragma once
// The stamina bar: a HUD slider whose value is the stamina. The glide spends one unit, the
// dash attack two; after a pause the bar refills.

#include "engine/core/component.h"
#include "engine/hud/hud_slider.h"
#include "engine/reflect/registry.h"

namespace game {

class StaminaController : public engine::Component {
public:
    engine::Ref<engine::HudSlider> stamSlider;  ///< Its value is the stamina (clamped to its bounds).
    float timeToRegen = 0.0f;                   ///< Scaled seconds after a spend before refilling starts.
    float regenSpeed = 0.0f;                    ///< Stamina per scaled second while refilling.
    float stamToSkill = 0.0f;                   ///< One unit of cost.
    float regenTimer = 0.0f;                    ///< Seconds since the last spend while the bar is not full.

    void update() override;

    /// The glide: one unit.
    void useSkill_0();
    /// The dash attack: two units.
    void useSkill_1();
    /// Whether a skill may start: the bar holds strictly more than one unit.
    bool canUseSkill() const;

    static void reflect(engine::TypeBuilder<StaminaController>& t);

private:
    void spend(float amount);
};

}  // namespace game
