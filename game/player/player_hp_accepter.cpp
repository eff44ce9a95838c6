#include "game/player/player_hp_accepter.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "game/audio/audio_manager.h"
#include "game/enemies/arrow.h"
#include "game/player/player_cant_attack.h"
#include "game/player/player_hp_manager.h"
#include "game/player/player_movement.h"
#include "game/rewind/rewind_controller.h"

namespace game {

using engine::Ref;
using engine::Sequence;

bool PlayerHPAccepter::carriesCantAttackArrow(const engine::GameObject& object) {
    const Arrow* arrow = object.getComponent<Arrow>();
    return arrow && arrow->isPlayerCantAttack;
}

void PlayerHPAccepter::onTriggerEnter(engine::Collider& other) {
    if (isAttacked) return;
    const Ref<engine::Animator> animator = gameObject().getComponent<engine::Animator>();
    // The glide, the dash attack and the death make the player immune.
    if (animator->getBool("Gliding") || animator->getBool("Death")) return;

    const engine::GameObject& source = other.gameObject();
    if (source.compareTag("EnemyAttack")) {
        hurtReaction();
        if (carriesCantAttackArrow(source) && !PlayerCantAttack::instance) {
            engine().instantiate(playerCantAttackPrefab, transform().position());
            return;  // the marker is the whole cost of this hit
        }
        removeHP(1);
    } else if (source.compareTag("EnemyBossAttack")) {
        hurtReaction();
        removeHP(2);
    } else if (source.compareTag("Rewind")) {
        if (RewindController* rewind = RewindController::Instance()) rewind->StartRewind();
    }
}

void PlayerHPAccepter::removeHP(int points) {
    // The HP row is hidden with the HUD while a cutscene or an introduction plays: a strike still
    // in the air then (a wave, a crow, a sword) costs nothing.
    if (PlayerHPManager* hp = world().findObjectOfType<PlayerHPManager>()) hp->removeHP(points);
}

void PlayerHPAccepter::hurtReaction() {
    // Only a grounded player flinches and freezes; in the air the hit just costs HP.
    if (Ref<PlayerMovement>(gameObject().getComponent<PlayerMovement>())->isGrounded()) {
        Ref<engine::Animator>(gameObject().getComponent<engine::Animator>())->setTrigger("Attacked");
        startSequence(Attacked(), "Attacked");
    }
    if (world().findObjectOfType<PlayerHPManager>()) AudioManager::SpawnSound(engine(), "playerAttacked");
}

Sequence PlayerHPAccepter::Attacked() {
    isAttacked = true;
    const Ref<PlayerMovement> movement = gameObject().getComponent<PlayerMovement>();
    const Ref<engine::Rigidbody2D> body = gameObject().getComponent<engine::Rigidbody2D>();
    float timer = kFreezeSeconds;
    while (timer > 0.0f) {
        movement->canMove = false;
        movement->canJump = false;
        body->setVelocity({0.0f, 0.0f});
        timer -= time().deltaTime();
        co_await engine::nextFrame();
    }
    isAttacked = false;
    movement->canMove = true;
    movement->canJump = true;
}

void PlayerHPAccepter::reflect(engine::TypeBuilder<PlayerHPAccepter>& t) {
    t.field("playerCantAttackPrefab", &PlayerHPAccepter::playerCantAttackPrefab)
        .field("isAttacked", &PlayerHPAccepter::isAttacked)
        .sequence("Attacked", &PlayerHPAccepter::Attacked);
}

}  // namespace game
