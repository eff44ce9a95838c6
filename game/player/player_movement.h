#pragma once
// The player's running, jumping, gliding and ground test, and the death pose. The keyboard
// steers it unless the HUD's d-pad or a scripted scene owns `h_axis` (`pressed`); combat and
// health lock and unlock it through `canJump` and `canMove`.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflect/registry.h"

namespace game {

class StaminaController;

class PlayerMovement : public engine::Component {
public:
    /// Upward impulse of a jump, kg units / s.
    static constexpr float kJumpImpulse = 250.0f;
    /// Length of the glide's and the dash attack's dash, scaled seconds.
    static constexpr float kDashSeconds = 0.2f;
    /// Dash speed of the glide, world units per second.
    static constexpr float kGlideSpeed = 20.0f;
    /// Scaled seconds between touching the ground and getting control back.
    static constexpr float kLandingRecovery = 0.3f;

    bool canJump = false;                    ///< A jump or a glide may start.
    bool canMove = false;                    ///< The player's own input steers it on the ground.
    float moveSpeed = 0.0f;                  ///< Running speed, world units per second.
    float h_axis = 0.0f;                     ///< Horizontal input: -1, 0 or +1.
    bool pressed = false;                    ///< Someone else (d-pad, script) owns h_axis; the keyboard is not read.
    engine::Vec2 boxCast;                    ///< Width and height of the ground probe box, world units.
    engine::LayerMask layerMaskForGrounded;  ///< Layers that count as ground.

    void start() override;
    void update() override;

    /// A box of `boxCast` just above the bottom of the object's first collider overlaps ground.
    bool isGrounded() const;
    /// canJump, canMove and isGrounded.
    bool canAttack() const;

    /// Jumps if canJump (HUD button, a jump key's press).
    void startJump();
    /// A jump input held down since an earlier frame (the "Vertical" axis pushed up, a jump key
    /// or a controller's button or stick kept down): jumps as startJump does, but only while
    /// canMove too, so a hold through a landing waits out the recovery and jumps as control
    /// comes back, where a new press may jump as soon as canJump is back.
    void holdJump();
    /// Glides if canJump and the stamina bar holds more than one skill's cost; spends it.
    void startGliding();
    /// Being hurt: locks the player and aborts any combo.
    void setAttackedTrue();
    void setAttackedFalse();
    /// The death pose: drawn above the HUD, then the scene's death screen.
    void death();

    engine::Sequence jumping();
    /// Waits for the ground (or a vertical velocity of exactly 0), then hands control back.
    engine::Sequence isGroundedChecker();
    engine::Sequence gliding();

    /// Shared by the glide and the dash attack: moves the position (not the body) along the
    /// facing at `unitsPerSecond` for kDashSeconds of scaled time, clears "Gliding", then waits
    /// for the ground probe and hands control back kLandingRecovery seconds later. Runs under
    /// whichever component awaits it.
    engine::Sequence dashAndLand(float unitsPerSecond);

    static void reflect(engine::TypeBuilder<PlayerMovement>& t);

private:
    /// Facing and running velocity from h_axis; the body's vertical velocity is kept.
    void steer();

    engine::Ref<engine::Animator> _a;
    engine::Ref<engine::Rigidbody2D> _rb;
    engine::Ref<StaminaController> _sc;  ///< Found on the first glide.
};

}  // namespace game
