/*
 * Decides once per frame between standing idle and facing the player with a running attack timer.
 * The timer and the current pause live in the shared EnemyData, so start must have fetched that
 * record before update runs. The first pause is the one EnemyData drew at its own start; later
 * ones are drawn here after each attack.
 */
#include "game/enemies/archer.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/enemies/enemy_brain.h"
#include "game/enemies/enemy_place.h"

namespace game {

void Archer::start() { data = gameObject().getComponent<EnemyData>(); }

void Archer::update() {
    EnemyData& d = *data;
    engine::Rigidbody2D& body = *d._rb;
    const bool engaged = engine::Ref<EnemyPlace>(d.place->getComponent<EnemyPlace>())->hasPlayer;
    if (!isVisible || !engaged) {
        // Both axes are cleared, and the return comes before the timer step, so time already
        // gathered is kept.
        body.setVelocity(engine::Vec2(0.0f, 0.0f));
        return;
    }
    engine::Animator& animator = *d._a;
    const float dx = d.player->transform().position().x - d._t->position().x;
    animator.setFloat("MoveDir", EnemyBrain::facing(dx));
    d.timerToAttack += time().deltaTime();
    if (d.timerToAttack >= d.timeToAttack) {
        // Distance is judged when the timer runs out: dx of -1.5 gives a strike, 2.5 a shot.
        const bool close = std::abs(dx) <= kCloseRange;
        // A close strike has pauses of its own.
        d.timeToAttack = close ? random().range(attackSpeedLRMeelee, attackSpeedHRMeelee)
                               : random().range(d.attackSpeedLR, d.attackSpeedHR);
        animator.setTrigger(close ? "Attack_1" : "Attack_0");
        d.timerToAttack = 0.0f;
    }
    animator.setBool("IsMoving", false);
    // Only x is stopped; y is kept so that falling goes on.
    body.setVelocity(engine::Vec2(0.0f, body.velocity().y));
}

void Archer::reflect(engine::TypeBuilder<Archer>& t) {
    t.field("data", &Archer::data)
        .field("attackSpeedLRMeelee", &Archer::attackSpeedLRMeelee)
        .field("attackSpeedHRMeelee", &Archer::attackSpeedHRMeelee)
        .field("isVisible", &Archer::isVisible)
        .field("attack", &Archer::attack)
        .method("setAttackTrue", &Archer::setAttackTrue)
        .method("setAttackFalse", &Archer::setAttackFalse);
}

}  // namespace game
