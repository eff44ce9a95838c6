#pragma once
// The record every enemy carries: its references, home position and attack timing. The brains
// (melee, witch, archer, bosses) read and write it.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflect/registry.h"

namespace game {

class EnemyData : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;  ///< The object named "Player", at start.
    engine::Ref<engine::Animator> _a;        ///< Empty when the enemy has no animator.
    engine::Transform* _t = nullptr;         ///< Own transform, at start; lives as long as the object.
    engine::Ref<engine::Rigidbody2D> _rb;
    bool walkToPlayer = false;   ///< Kept for the scenes; no behaviour reads it.
    int startX = 0;              ///< Home x: the arena's (or own) x at start, truncated toward zero.
    float timerToAttack = 0.0f;  ///< Seconds gathered toward the next attack.
    float timeToAttack = 0.0f;   ///< Seconds to wait before the next attack.
    int attacksAmount = 0;       ///< Triggers "Attack_0" .. "Attack_<attacksAmount - 1>".
    float attackSpeedLR = 0.0f;  ///< Bounds of the random attack interval, seconds.
    float attackSpeedHR = 0.0f;
    float moveSpeed = 0.0f;                 ///< Walking speed, world units per second.
    engine::Ref<engine::GameObject> place;  ///< The arena (an object with an EnemyPlace), or empty.

    /// Binds the enemy to its arena (the last enemy to start wins) and fixes its home.
    void start() override;

    static void reflect(engine::TypeBuilder<EnemyData>& t);
};

}  // namespace game
