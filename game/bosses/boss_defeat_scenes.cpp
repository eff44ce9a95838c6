// BossData's scripted defeats: boss 2 sways and loses its part, boss 3 dies in slow motion.
#include "game/bosses/boss_data.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/hud/hud_image.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/bosses/boss2_hp_manager.h"
#include "game/bosses/boss_2.h"
#include "game/rewind/rewind_controller.h"
#include "game/scenery/camera_movement.h"

namespace game {

using engine::Animator;
using engine::GameObject;
using engine::Ref;
using engine::Sequence;
using engine::Vec3;

namespace {

/// Boss 2's part is out of sight once its local y is down here; it falls this fast (scaled).
constexpr float kFallenY = -30.0f;
constexpr float kFallSpeed = 2.0f;
/// Boss 2's rocking: its turning points as the z of its rotation quaternion (about 9.2 degrees),
/// its speed in degrees per second and the camera's jolt on every frame of it.
constexpr float kSwayLimit = 0.08f;
constexpr float kSwaySpeed = 10.0f;
constexpr float kSwayShake = 0.1f;
/// How far the part jumps, up to, on each jolt, and how long each half of a jolt lasts.
constexpr float kJolt = 1.0f;
constexpr float kJoltSeconds = 0.2f;
constexpr int kFallingSounds = 5;

/// Boss 3's scene: how far in front of the player its double dies, when the strike lands in slow
/// motion and how slow that is.
constexpr float kDoubleDistance = 8.0f;
constexpr float kSlowMotion = 0.4f;

}  // namespace

// ---- boss 2 -----------------------------------------------------------------------------------

Sequence BossData::stageEvent_20() {
    const char* event = "stageEvent_20";
    // Without the part that falls the scene could never end: the fight is left as it is.
    const Ref<GameObject> part = otherAt(1, event);
    if (!part) co_return;

    if (Boss2HPManager* health = gameObject().getComponent<Boss2HPManager>()) health->clearHP();
    else missing(event, "a Boss2HPManager on the boss");
    started = true;
    if (Boss_2* brain = world().findObjectOfType<Boss_2>()) brain->setEnabled(false);
    else missing(event, "a Boss_2 (boss 2's brain)");
    setHUD(false, event);

    startSequence(SpawnSounds(), "SpawnSounds");
    startSequence("Shaking");
    startSequence("Rotation");
    startSequence(StopSound(0.1f), "StopSound");

    while (part->transform().localPosition().y > kFallenY) {
        part->transform().translate(Vec3(0.0f, -kFallSpeed * time().deltaTime(), 0.0f));
        co_await engine::nextFrame();
    }
    stopSequence("Shaking");
    stopSequence("Rotation");
    co_await handOver("3", /*realTime=*/false);
}

Sequence BossData::Shaking() {
    const Ref<GameObject> part = otherAt(1, "Shaking");
    if (!part) co_return;
    const float startX = part->transform().position().x;
    while (true) {
        const float x = random().range(-kJolt, kJolt);
        const float y = random().range(-kJolt, kJolt);
        part->transform().translate(Vec3(x, y, 0.0f));
        co_await engine::seconds(kJoltSeconds);
        // Only the sideways jolt is taken back; the upward or downward one stays in the fall.
        part->transform().setPosition(Vec3(startX, part->transform().position().y, 0.0f));
        co_await engine::seconds(kJoltSeconds);
    }
}

Sequence BossData::Rotation() {
    float angle = 0.0f;
    const auto rock = [this, &angle](float direction) {
        if (CameraMovement* camera = world().findObjectOfType<CameraMovement>()) {
            const float x = random().range(-kSwayShake, kSwayShake);
            const float y = random().range(-kSwayShake, kSwayShake);
            camera->shake({x, y}, false);
        } else {
            missing("Rotation", "a CameraMovement (the main camera)");
        }
        angle += direction * kSwaySpeed * time().deltaTime();
        transform().setRotation(angle);
    };
    while (true) {
        while (transform().rotationQuaternionZ() < kSwayLimit) {
            rock(1.0f);
            co_await engine::nextFrame();
        }
        while (transform().rotationQuaternionZ() > -kSwayLimit) {
            rock(-1.0f);
            co_await engine::nextFrame();
        }
    }
}

Sequence BossData::SpawnSounds() {
    for (int i = 0; i < kFallingSounds; ++i) {
        AudioManager::SpawnSound(engine(), "boss5CutsceneFalling");
        co_await engine::seconds(random().range(1.0f, 2.0f));
    }
}

// ---- boss 3 -----------------------------------------------------------------------------------

Sequence BossData::stageEvent_30() {
    const char* event = "stageEvent_30";
    // Every prop is looked up before the fight stops, and the first one missing ends the event.
    Ref<GameObject> backdrop, flash, playerDouble, bossDouble;
    if (!(backdrop = otherAt(0, event)) || !(flash = otherAt(1, event)) || !(playerDouble = otherAt(2, event)) ||
        !(bossDouble = otherAt(3, event)))
        co_return;

    haltBoss();
    setHUD(false, event);
    backdrop->setActive(true);
    StopAllSounds();
    if (RewindController* rewind = world().findObjectOfType<RewindController>()) rewind->StopRewind();
    else missing(event, "a RewindController");

    // The doubles face each other where the player stands, the boss's in the player's way.
    const Ref<GameObject> player = world().find("Player");
    const float facing = Ref<Animator>(player->getComponent<Animator>())->getFloat("MoveDir");
    const Vec3 at = player->transform().position();
    bossDouble->transform().setPosition(at + Vec3(kDoubleDistance * facing, 0.0f, 0.0f));
    bossDouble->transform().setLocalScale(Vec3(-facing, 1.0f, 0.0f));

    const Ref<Animator> actor = playerDouble->getComponent<Animator>();
    playerDouble->transform().setPosition(at);
    actor->setFloat("MoveDir", facing);
    startSequence(StopSound(0.1f), "StopSound");
    actor->setBool("IsMoving", true);
    co_await engine::seconds(0.1f);

    setHUD(false, event);
    actor->setBool("IsMoving", false);
    startSequence(setPlayerSprites(playerDouble), "setPlayerSprites");
    co_await engine::seconds(1.0f);

    // The flash brightens to white in one real second, whatever the time scale.
    const Ref<engine::HudImage> image = flash->getComponent<engine::HudImage>();
    while (image->color.r < 1.0f) {
        const float step = time().unscaledDeltaTime();
        image->color.r += step;
        image->color.g += step;
        image->color.b += step;
        image->color.a += 1.0f;
        co_await engine::nextFrame();
    }
    Ref<Animator>(bossDouble->getComponent<Animator>())->setTrigger("Death");
    started = false;
    co_await engine::seconds(2.2f);

    mutableTime().setTimeScale(kSlowMotion);
    co_await engine::realSeconds(1.6f);
    actor->setTrigger("Attack_00");
    co_await engine::realSeconds(2.0f);
    mutableTime().setTimeScale(1.0f);
    co_await engine::realSeconds(4.0f);
    co_await handOver("4", /*realTime=*/true, /*resetTimeScale=*/false);
}

Sequence BossData::setPlayerSprites(Ref<GameObject> actor) {
    // The HUD image copies the sprite's frames for as long as the double is shown.
    while (actor && actor->activeInHierarchy()) {
        const Ref<engine::SpriteRenderer> sprite = actor->getComponent<engine::SpriteRenderer>();
        if (sprite->sprite) Ref<engine::HudImage>(actor->getComponent<engine::HudImage>())->sprite = sprite->sprite;
        co_await engine::nextFrame();
    }
}

}  // namespace game
