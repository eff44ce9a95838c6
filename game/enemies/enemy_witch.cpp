/*
 * Chooses one behaviour a frame: attack or approach while her arena reports the player inside,
 * otherwise walk home, or stand still once there.
 */
#include "game/enemies/enemy_witch.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/enemies/enemy_place.h"

namespace game {

void Enemy_Witch::update() {
    if (lunging()) return;
    engine::Animator& animator = *data->_a;
    engine::Rigidbody2D& body = *data->_rb;

    const float dx = toPlayer();
    // She watches the player also from home.
    animator.setFloat("MoveDir", facing(dx));
    // Unlike the melee brain she needs her arena.
    if (engine::Ref<EnemyPlace>(data->place->getComponent<EnemyPlace>())->hasPlayer) {
        // While `attack` is set she stays in this branch even if the player is beyond kReach, so
        // she does not start walking.
        if (std::abs(dx) <= kReach || attack) {
            if (attackTimerStep()) return;
            body.setVelocity(engine::Vec2(0.0f, body.velocity().y));
            return;
        }
        walkStep();
        return;
    }
    const float away = fromHome();
    if (std::abs(away) <= kHomeSlack) {
        body.setVelocity(engine::Vec2(0.0f, 0.0f));
        return;
    }
    // Replaces the MoveDir written above, which pointed at the player.
    animator.setFloat("MoveDir", -facing(away));
    walkStep();
}

}  // namespace game
