#include "game/player/player_movement.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_codecs.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "game/animation_events/events.h"
#include "game/player/player_combat.h"
#include "game/player/stamina_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::Key;
using engine::Ref;
using engine::RigidbodyConstraints;
using engine::Sequence;
using engine::Vec2;

void PlayerMovement::start() {
    _a = gameObject().getComponent<engine::Animator>();
    _rb = gameObject().getComponent<engine::Rigidbody2D>();
}

bool PlayerMovement::isGrounded() const {
    const Ref<engine::Collider> feet = gameObject().getComponent<engine::Collider>();
    // Just above the bottom of the body, so a player standing on the ground overlaps it.
    const Vec2 origin{transform().position().x, feet->bounds().y + 0.1f};
    return engine()
        .service<engine::PhysicsWorld>()
        .boxCast(origin, boxCast, 0.0f, Vec2{0.0f, 0.0f}, 1.0f, layerMaskForGrounded)
        .has_value();
}

bool PlayerMovement::canAttack() const { return canJump && canMove && isGrounded(); }

void PlayerMovement::update() {
    if (_a->getBool("Death")) {
        canJump = false;
        canMove = false;
        _rb->setVelocity({0.0f, 0.0f});
        return;
    }
    if (!pressed) {
        // Left wins when both are held.
        if (input().isHeld(Key::Left)) h_axis = -1.0f;
        else if (input().isHeld(Key::Right)) h_axis = 1.0f;
        else h_axis = 0.0f;
    }
    const bool grounded = isGrounded();
    if (canMove) {
        // Standing still on the ground the body is pinned, so slopes and pushes cannot slide it.
        _rb->setConstraints(h_axis == 0.0f && grounded ? RigidbodyConstraints::FreezeAll
                                                       : RigidbodyConstraints::FreezeRotation);
        if (input().axis("Vertical") > 0.0f) {
            holdJump();
            return;
        }
        steer();
    } else if (!grounded) {
        // Jumps, glides and falls can still be steered; a locked player on the ground cannot.
        steer();
    }
}

void PlayerMovement::steer() {
    if (h_axis != 0.0f) _a->setFloat("MoveDir", h_axis);
    _rb->setVelocity({moveSpeed * h_axis, _rb->velocity().y});
    _a->setBool("IsMoving", h_axis != 0.0f);
}

void PlayerMovement::startJump() {
    if (!canJump) return;
    _rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    _a->setBool("IsMoving", false);
    _a->setTrigger("Jump");
    canJump = false;
    canMove = false;
    startSequence(jumping(), "jumping");
}

void PlayerMovement::holdJump() {
    if (canMove) startJump();
}

Sequence PlayerMovement::jumping() {
    _rb->addImpulse({0.0f, kJumpImpulse});
    co_await engine::seconds(0.4f);
    startSequence(isGroundedChecker(), "isGroundedChecker");
}

Sequence PlayerMovement::isGroundedChecker() {
    // A body resting on something that is not ground (an enemy's head, a prop) has no vertical
    // velocity either; that counts as landed too, or the player would stay locked there.
    while (!(isGrounded() || _rb->velocity().y == 0.0f)) co_await engine::nextFrame();
    canJump = true;
    _rb->setVelocity({0.0f, 0.0f});
    _a->setTrigger("Grounded");
    co_await engine::seconds(kLandingRecovery);
    canMove = true;
}

void PlayerMovement::startGliding() {
    if (!_sc) _sc = world().findObjectOfType<StaminaController>();
    if (!canJump) return;
    if (!_sc->canUseSkill()) return;
    _a->setTrigger("Glide");
    _a->setBool("Gliding", true);
    canJump = false;
    canMove = false;
    _rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    startSequence(gliding(), "gliding");
    // The after-images are decoration: a player without the receiver still glides and pays.
    if (Events* events = gameObject().getComponent<Events>()) startSequence(events->glideShading(), "glideShading");
    _sc->useSkill_0();
}

Sequence PlayerMovement::gliding() { co_await dashAndLand(kGlideSpeed); }

Sequence PlayerMovement::dashAndLand(float unitsPerSecond) {
    float timer = kDashSeconds;
    do {
        const float dt = time().deltaTime();
        timer -= dt;
        // The position moves directly: the dash is not limited by the body, which keeps falling.
        transform().translate({_a->getFloat("MoveDir") * unitsPerSecond * dt, 0.0f, 0.0f});
        co_await engine::nextFrame();
    } while (timer > 0.0f);
    _a->setBool("Gliding", false);
    while (!isGrounded()) co_await engine::nextFrame();
    canJump = true;
    _rb->setVelocity({0.0f, 0.0f});
    co_await engine::seconds(kLandingRecovery);
    canMove = true;
}

void PlayerMovement::setAttackedTrue() {
    canJump = false;
    canMove = false;
    Ref<PlayerCombat>(gameObject().getComponent<PlayerCombat>())->attacked();
}

void PlayerMovement::setAttackedFalse() {
    canJump = true;
    canMove = true;
}

void PlayerMovement::death() {
    _a->setBool("Death", true);
    _a->setTrigger("DeathTrigger");
    // Above the HUD and the death screen.
    Ref<engine::SpriteRenderer> sprite = gameObject().getComponent<engine::SpriteRenderer>();
    sprite->sortingLayer = "UI";
    sprite->sortingOrder = 1000;
    Ref<UIManager>(world().findObjectOfType<UIManager>())->StartDeathScreen();
}

void PlayerMovement::reflect(engine::TypeBuilder<PlayerMovement>& t) {
    t.field("canJump", &PlayerMovement::canJump)
        .field("canMove", &PlayerMovement::canMove)
        .field("moveSpeed", &PlayerMovement::moveSpeed)
        .field("h_axis", &PlayerMovement::h_axis)
        .field("pressed", &PlayerMovement::pressed)
        .field("boxCast", &PlayerMovement::boxCast)
        .field("layerMaskForGrounded", &PlayerMovement::layerMaskForGrounded)
        .method("startJump", &PlayerMovement::startJump)
        .method("startGliding", &PlayerMovement::startGliding)
        .method("setAttackedTrue", &PlayerMovement::setAttackedTrue)
        .method("setAttackedFalse", &PlayerMovement::setAttackedFalse)
        .method("death", &PlayerMovement::death)
        .sequence("jumping", &PlayerMovement::jumping)
        .sequence("isGroundedChecker", &PlayerMovement::isGroundedChecker)
        .sequence("gliding", &PlayerMovement::gliding);
}

}  // namespace game
