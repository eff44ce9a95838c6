/*
 * Flies one sword from its launch to its end. StartMovement starts the flight sequence, which
 * moves the sword each frame until its time is up or a hit on the player stops it. After a hit the
 * object stays so that its death animation can play, and Destroy removes it.
 */
#include "game/bosses/boss_4_sword_movement.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "game/bosses/boss_4_bird_movement.h"

namespace game {

void Boss_4_Sword_Movement::StartMovement() { startSequence("Movement"); }

engine::Sequence Boss_4_Sword_Movement::Movement() {
    setColliderEnabled(true);
    // From here on the spawner's aim passes this sword by, so it keeps the direction it had at
    // launch.
    IsStarted = true;
    // The loop has no exit of its own: it ends with the object, or when onTriggerEnter stops the
    // sequences.
    for (;;) {
        const float dt = time().deltaTime();
        objMovementTimer -= dt;
        // Gone at the end of this frame; it still moves in it.
        if (objMovementTimer < 0.0f) engine().destroy(gameObject());
        boss4::moveAgainst(gameObject(), transform().up(), objMovementSpeed * dt);
        co_await engine::nextFrame();
    }
}

void Boss_4_Sword_Movement::Destroy() { engine().destroy(gameObject()); }

void Boss_4_Sword_Movement::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Stopping the sequences halts both the movement and the countdown, so the lifetime cannot
    // remove the sword in the middle of "Death". The collider goes off next, so the halted sword
    // does not go on touching the player.
    stopAllSequences();
    setColliderEnabled(false);
    if (engine::GameObject* burst = boss4::showHitBurst(engine(), transform().position()))
        engine().destroy(*burst, kBurstTime);
    if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->setTrigger("Death");
}

void Boss_4_Sword_Movement::setColliderEnabled(bool on) {
    // A sword without a box collider is left as it is; it still flies.
    if (auto* box = gameObject().getComponent<engine::BoxCollider2D>()) box->setEnabled(on);
}

void Boss_4_Sword_Movement::reflect(engine::TypeBuilder<Boss_4_Sword_Movement>& t) {
    t.field("objMovementTimer", &Boss_4_Sword_Movement::objMovementTimer)
        .field("objMovementSpeed", &Boss_4_Sword_Movement::objMovementSpeed)
        .field("IsStarted", &Boss_4_Sword_Movement::IsStarted)
        .method("StartMovement", &Boss_4_Sword_Movement::StartMovement)
        .sequence("Movement", &Boss_4_Sword_Movement::Movement)
        .method("Destroy", &Boss_4_Sword_Movement::Destroy);
}

}  // namespace game
