#pragma once
// The player's simple and special attack combos and the dash attack. A first click starts a
// combo; clicks during a step queue the next one; the combo ends when the window after the last
// step runs out. Attacking while the d-pad holds a direction dashes instead, for stamina.
// Control is handed back only by the attack animations' events (setCanMoveTrue).

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflect/registry.h"

namespace game {

class PlayerMovement;

class PlayerCombat : public engine::Component {
public:
    /// Scaled seconds a combo waits for a click after its first step.
    static constexpr float kFirstWindow = 0.8f;
    /// Dash speed of the dash attack, world units per second.
    static constexpr float kDashAttackSpeed = 15.0f;
    /// Wind-up of the dash attack before it moves, scaled seconds.
    static constexpr float kDashAttackWindUp = 0.2f;

    int simpleAttackClicked = 0;  ///< Current step of the simple combo, from 0.
    int simpleAttackAmount = 0;   ///< Steps of the simple combo.
    int specialAttackClicked = 0;
    int specialAttackAmount = 0;
    bool simpleAttacked = false;            ///< A click is queued for the next simple step.
    bool simpleAttackEventStarted = false;  ///< A simple combo is running.
    bool specialAttacked = false;
    bool specialAttackEventStarted = false;

    void start() override;
    /// Space and backspace, sampled while held.
    void update() override;

    void simple_attack();
    void special_attack();
    /// The player is hurt: stops both combos and clears their state (a dash attack runs on).
    void attacked();
    /// Reached by attack animations' events: "IsMoving" off, then canMove and canJump on.
    void setCanMoveTrue();

    engine::Sequence simpleAttackEvent();
    engine::Sequence specialAttackEvent();
    /// The dash attack.
    engine::Sequence startGliding();

    /// "Attack_0" + step or "Attack_1" + step.
    static std::string stepTrigger(int combo, int step);

    static void reflect(engine::TypeBuilder<PlayerCombat>& t);

private:
    /// One combo's state, by reference into the fields above, and how its steps behave.
    struct Combo {
        int index;           ///< 0: the simple combo, 1: the special one (its triggers' digit).
        int& clicked;        ///< The step playing.
        bool& queued;        ///< A click waits for the next step.
        bool& running;       ///< Cleared when the combo ends.
        int amount;          ///< Steps of the combo.
        bool standsStill;    ///< The body is stopped on every frame of the combo.
        bool mayBecomeDash;  ///< A queued click with a direction held turns into the dash attack.
    };
    /// Plays a combo: its first step at once, each queued click as the next step while the window
    /// lasts (every step adds its length), then clears its triggers and its state.
    engine::Sequence comboSteps(Combo combo);
    /// The scene's stamina bar holds more than one skill's cost.
    bool staminaSuffices() const;
    /// Clears the step triggers "Attack_<combo>0" .. below `amount`.
    void resetSteps(int combo, int amount);

    engine::Ref<PlayerMovement> _pm;
    engine::Ref<engine::Animator> _a;
    engine::Ref<engine::Rigidbody2D> _rb;
};

}  // namespace game
