/*
 * Refills the stamina slider over time and takes the skills' costs from it. Both skills go through
 * spend, which zeroes regenTimer; update counts it up again while the bar is below its maximum and
 * adds stamina once it passes timeToRegen. spend does not check the cost, as canUseSkill is a
 * separate question.
 */
#include "game/player/stamina_controller.h"

#include "engine/core/time.h"

namespace game {

void StaminaController::update() {
    // A full bar leaves regenTimer as it is: only a spend restarts the pause.
    if (stamSlider->value() >= stamSlider->maxValue()) return;
    regenTimer += time().deltaTime();
    // With regenSpeed 10, a frame of 0.02 s adds 0.2.
    if (regenTimer > timeToRegen) stamSlider->setValue(stamSlider->value() + regenSpeed * time().deltaTime());
}

void StaminaController::spend(float amount) {
    regenTimer = 0.0f;
    stamSlider->setValue(stamSlider->value() - amount);
}

void StaminaController::useSkill_0() { spend(stamToSkill); }

void StaminaController::useSkill_1() { spend(2.0f * stamToSkill); }

bool StaminaController::canUseSkill() const { return stamSlider->value() > stamToSkill; }

void StaminaController::reflect(engine::TypeBuilder<StaminaController>& t) {
    t.field("stamSlider", &StaminaController::stamSlider)
        .field("timeToRegen", &StaminaController::timeToRegen)
        .field("regenSpeed", &StaminaController::regenSpeed)
        .field("stamToSkill", &StaminaController::stamToSkill)
        .field("regenTimer", &StaminaController::regenTimer)
        .method("useSkill_0", &StaminaController::useSkill_0)
        .method("useSkill_1", &StaminaController::useSkill_1);
}

}  // namespace game
