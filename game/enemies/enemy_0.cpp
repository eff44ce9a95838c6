#include "game/enemies/enemy_0.h"

#include <cmath>

#include "engine/core/engine.h"

namespace game {

using engine::RigidbodyConstraints;

void Enemy_0::update() {
    engine::Animator& animator = *data->_a;
    engine::Rigidbody2D& body = *data->_rb;

    if (engaged()) {
        if (lunging()) {
            // The lunge's push must move the body, so the stand-still lock stays off.
            body.setConstraints(RigidbodyConstraints::FreezeRotation);
            return;
        }
        const float dx = toPlayer();
        animator.setFloat("MoveDir", facing(dx));
        if (std::abs(dx) > kReach && !attack) {
            animator.setBool("IsMoving", true);
            // Unlocked first: a locked body would refuse this frame's walking velocity.
            body.setConstraints(RigidbodyConstraints::FreezeRotation);
            walkStep();
        } else {
            attackTimerStep();
            animator.setBool("IsMoving", false);
            // Standing in reach: held in place, against gravity and the player's pushes.
            body.setConstraints(RigidbodyConstraints::FreezeAll);
        }
        return;
    }

    if (lunging()) return;
    body.setConstraints(RigidbodyConstraints::FreezeRotation);
    const float away = fromHome();
    if (std::abs(away) > kHomeSlack) {
        animator.setFloat("MoveDir", -facing(away));
        animator.setBool("IsMoving", true);
        walkStep();
    } else {
        body.setVelocity(engine::Vec2(0.0f, 0.0f));
        animator.setBool("IsMoving", false);
    }
}

}  // namespace game
