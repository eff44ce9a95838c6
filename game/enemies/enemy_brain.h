#pragma once
// What the melee and witch brains share: their two fields, the animation events that bracket an
// attack, facing, the attack timer and the walk. Not a component of its own; Enemy_0 and
// Enemy_Witch are.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"
#include "game/enemies/enemy_data.h"

namespace game {

class EnemyBrain : public engine::Component {
public:
    /// Horizontal distances in world units: the player is in reach at kReach or closer, and an
    /// enemy is home within kHomeSlack of its startX (strictly farther walks).
    static constexpr float kReach = 3.0f;
    static constexpr float kHomeSlack = 1.0f;

    engine::Ref<EnemyData> data;  ///< The EnemyData of this object, at start.
    bool attack = false;          ///< An attack animation runs (setAttackTrue .. setAttackFalse).

    void start() override;

    /// Animation events of the attack clips. While `attack` is set the brain does not walk.
    void setAttackTrue();
    /// Ends the attack and stops the body.
    void setAttackFalse();

    /// +1 for v >= 0 (a player straight above counts as to the right), -1 otherwise.
    static float facing(float v);

protected:
    /// Player x - own x.
    float toPlayer() const;
    /// Own x - startX.
    float fromHome() const;
    /// Whether the arena holds the player; an enemy without an arena is always engaged.
    bool engaged() const;
    /// Whether an animation-driven lunge (Events.glide) is under way on this object.
    bool lunging() const;
    /// Adds the frame delta to the attack timer; when it is due, picks a variant n, sets the
    /// trigger "Attack_<n>", makes the next pause n x 0.5 s longer and restarts the timer.
    /// True when an attack fired.
    bool attackTimerStep();
    /// Horizontal velocity "MoveDir" x moveSpeed, keeping the vertical velocity.
    void walkStep();

    template <class T>
    static void reflectBrain(engine::TypeBuilder<T>& t) {
        t.field("data", &EnemyBrain::data)
            .field("attack", &EnemyBrain::attack)
            .method("setAttackTrue", &EnemyBrain::setAttackTrue)
            .method("setAttackFalse", &EnemyBrain::setAttackFalse);
    }
};

}  // namespace game
