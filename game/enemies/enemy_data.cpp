/*
 * Fills the record once at start: component references, the player, the first attack pause and the
 * home position. The brains then read these values and advance the timer fields in place.
 */
#include "game/enemies/enemy_data.h"

#include "engine/core/engine.h"
#include "game/enemies/enemy_place.h"

namespace game {

void EnemyData::start() {
    _t = &transform();
    _a = gameObject().getComponent<engine::Animator>();
    _rb = gameObject().getComponent<engine::Rigidbody2D>();
    player = world().find("Player");
    // Drawn here so that the first attack also waits a random interval; the brains redraw it after
    // each attack.
    timeToAttack = random().range(attackSpeedLR, attackSpeedHR);
    // The arena is optional, and a place without an EnemyPlace still serves as home below.
    if (place)
        if (EnemyPlace* arena = place->getComponent<EnemyPlace>()) arena->target = gameObject();
    // The cast truncates toward zero: a home of -3.7 is -3, not -4.
    startX = static_cast<int>(place ? place->transform().position().x : _t->position().x);
}

// The raw pointer _t is not registered; start sets it.
void EnemyData::reflect(engine::TypeBuilder<EnemyData>& t) {
    t.field("player", &EnemyData::player)
        .field("_a", &EnemyData::_a)
        .field("_rb", &EnemyData::_rb)
        .field("walkToPlayer", &EnemyData::walkToPlayer)
        .field("startX", &EnemyData::startX)
        .field("timerToAttack", &EnemyData::timerToAttack)
        .field("timeToAttack", &EnemyData::timeToAttack)
        .field("attacksAmount", &EnemyData::attacksAmount)
        .field("attackSpeedLR", &EnemyData::attackSpeedLR)
        .field("attackSpeedHR", &EnemyData::attackSpeedHR)
        .field("moveSpeed", &EnemyData::moveSpeed)
        .field("place", &EnemyData::place);
}

}  // namespace game
