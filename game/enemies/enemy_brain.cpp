/*
 * Supplies the steps that a derived brain's update combines: tests of where the player and home
 * are, an attack timer and a walking step. They work on the EnemyData fetched in start, and the
 * animator's MoveDir parameter carries the heading from the caller to walkStep.
 */
#include "game/enemies/enemy_brain.h"

#include <string>

#include "engine/core/engine.h"
#include "game/animation_events/events.h"
#include "game/enemies/enemy_place.h"

namespace game {

void EnemyBrain::start() { data = gameObject().getComponent<EnemyData>(); }

void EnemyBrain::setAttackTrue() { attack = true; }

void EnemyBrain::setAttackFalse() {
    attack = false;
    // Clears what is left of a lunge's push, vertical speed included.
    data->_rb->setVelocity(engine::Vec2(0.0f, 0.0f));
}

float EnemyBrain::facing(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

float EnemyBrain::toPlayer() const { return data->player->transform().position().x - data->_t->position().x; }

float EnemyBrain::fromHome() const { return data->_t->position().x - static_cast<float>(data->startX); }

bool EnemyBrain::engaged() const {
    if (!data->place) return true;
    return engine::Ref<EnemyPlace>(data->place->getComponent<EnemyPlace>())->hasPlayer;
}

bool EnemyBrain::lunging() const {
    // Events is optional here; an object without it never counts as lunging.
    const Events* events = gameObject().getComponent<Events>();
    return events && events->glide;
}

bool EnemyBrain::attackTimerStep() {
    EnemyData& d = *data;
    d.timerToAttack += time().deltaTime();
    if (d.timerToAttack < d.timeToAttack) return false;
    // With pause bounds of 1 and 3 s, variant 2 is followed by 2 to 4 s.
    const int variant = random().range(0, d.attacksAmount);
    // A heavier variant is followed by a longer pause.
    d.timeToAttack = static_cast<float>(variant) * 0.5f + random().range(d.attackSpeedLR, d.attackSpeedHR);
    d._a->setTrigger("Attack_" + std::to_string(variant));
    d.timerToAttack = 0.0f;
    return true;
}

void EnemyBrain::walkStep() {
    engine::Rigidbody2D& body = *data->_rb;
    // The heading is read back from the animator, so MoveDir must be set before this call; -1 at
    // speed 3 gives -3.
    body.setVelocity(engine::Vec2(data->_a->getFloat("MoveDir") * data->moveSpeed, body.velocity().y));
}

}  // namespace game
