/*
 * Runs a boss that drifts towards the player, waits out a random pause and then attacks. The value
 * currentAttack steers it: 0 lets update move the boss and count down, and any other value holds
 * it in place until the attack is over. Most attacks are only triggers on the head and body
 * animators, while the rocking attack is a sequence that turns the boss itself, shakes the camera
 * and starts a second sequence of falling stones. The pause and speed figures live in the
 * EnemyData on the same object.
 */
#include "game/bosses/boss_2.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/audio/audio_manager.h"
#include "game/enemies/enemy_data.h"
#include "game/scenery/camera_movement.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Sequence;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

// Zero counts as positive, so a player at exactly the same x is treated as being to the right.
float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

// Picks a random offset with each axis between -reach and reach and lets the camera's own
// component run the shake, so the sequence belongs to the camera and not to the caller.
void joltCamera(const engine::Component& by, float reach) {
    GameObject* camera = by.world().findWithTag("MainCamera");
    CameraMovement* movement = camera ? camera->getComponent<CameraMovement>() : nullptr;
    if (!movement) {
        // Keyed by type alone: several objects of one type share a single message.
        engine::log::once("jolt.camera." + by.typeName(), engine::log::Level::Error,
                          by.typeName() + " on '" + by.gameObject().name() +
                              "': a shake needs a CameraMovement on the object tagged \"MainCamera\", which the "
                              "scene does not supply");
        return;
    }
    const float x = by.random().range(-reach, reach);
    const float y = by.random().range(-reach, reach);
    movement->startSequence(movement->shakeEvent(Vec2(x, y), false), "shakeEvent");
}

GameObject* Boss_2::copyObject(const GameObject& original, Vec3 position, float rotation) {
    // The rig's stones are objects of the scene: each copy is built again from the scene's file.
    GameObject* copy = engine().instantiateCopy(original, position, rotation);
    if (!copy) missing("spawnStones", "'" + original.path() + "' to be an object of the scene file");
    return copy;
}

void Boss_2::missing(const char* where, const std::string& what) const {
    engine::log::once(
        "Boss_2.missing." + gameObject().name() + "." + where + "." + what, engine::log::Level::Error,
        "Boss_2 on '" + gameObject().name() + "': " + where + " needs " + what + ", which the scene does not supply");
}

// Looks both up once; update then uses them every frame and relies on the scene having an object
// named "Player" and an EnemyData on the boss.
void Boss_2::start() {
    player = world().find("Player");
    data = gameObject().getComponent<EnemyData>();
}

void Boss_2::update() {
    // Signed horizontal distance, positive when the player is to the right.
    const float d = player->transform().position().x - transform().position().x;
    // Values are the attack's index plus one, so these are attacks 0 and 2. The eyes keep
    // following the player during them, though the body no longer drifts.
    if (currentAttack == 1 || currentAttack == 3) {
        if (std::abs(d) <= kEyeDistance) eyeStep(d);
        return;
    }
    if (currentAttack != 0) return;

    EnemyData& stats = *data;
    const float dt = time().deltaTime();
    const float s = sign(d);
    // Inside the hold distance the boss stops drifting and bobbing, which also keeps it from
    // flipping direction around the player. At speed 2 and a 0.02 second frame it moves 0.04
    // sideways and 0.004 vertically.
    if (std::abs(d) > kHoldDistance) {
        // Drifting right it sinks into the bog, drifting left it rises out of it.
        transform().translate(Vec3(s * stats.moveSpeed, -s * stats.moveSpeed / 10.0f, 0.0f) * dt);
        transform().translate(Vec3(0.0f, std::sin(5.0f * sinTimer) / 100.0f, 0.0f));
        sinTimer += dt;
    }

    // Reached only while idle, so the pause starts counting after an attack has ended.
    stats.timerToAttack += dt;
    if (stats.timerToAttack >= stats.timeToAttack) {
        // The upper bound is exclusive: with 3 attacks the index is 0, 1 or 2. Index 2 adds 1
        // second to the next pause and index 0 adds nothing.
        const int a = random().range(0, stats.attacksAmount);
        // A heavier attack is followed by a longer pause.
        stats.timeToAttack = random().range(stats.attackSpeedLR, stats.attackSpeedHR) + 0.5f * static_cast<float>(a);
        currentAttack = a + 1;
        stats.timerToAttack = 0.0f;
        // This attack sets no trigger on the animators: its sequence moves the boss and puts
        // currentAttack back to 0 itself.
        if (a == 2) {
            startSequence("Attack2Event");
            return;
        }
        // Attacks started by trigger do not reset currentAttack here; the boss stays held until
        // SetAttackFalse is called.
        setAnimators("Attack_", std::to_string(a));
    }

    // Far from the player the head turns to a side, 2 for left and 1 for right. Near by it faces
    // front and the eyes do the following.
    if (std::abs(d) > kEyeDistance) {
        HeadAnim->setFloat("FaceID", s < 0.0f ? 2.0f : 1.0f);
        return;
    }
    HeadAnim->setFloat("FaceID", 0.0f);
    eyeStep(d);
}

void Boss_2::eyeStep(float d) {
    Transform& t = eyes->transform();
    // Shifts the eyes by 3 percent of the distance: a player 2 units to the right moves them 0.06.
    // Their height is kept.
    t.setLocalPosition(Vec3(0.03f * d, t.localPosition().y, 0.0f));
}

void Boss_2::setAnimators(std::string property, std::string value) {
    const std::string trigger = property + value;
    HeadAnim->setTrigger(trigger);
    BodyAnim->setTrigger(trigger);
}

void Boss_2::SetAttackFalse() { currentAttack = 0; }

void Boss_2::impact() {
    AudioManager::SpawnSound(engine(), "smallBoss2Attack");
    joltCamera(*this, 0.3f);
}

// Advances the rocking by one frame. The caller owns the angle, so it carries on from one swing to
// the next, while sinTimer is shared with the idle bobbing. The smoke gets the opposite angle,
// divided down.
void Boss_2::swayStep(float& angle, float direction) {
    const float dt = time().deltaTime();
    angle += direction * kSwaySpeed * dt;
    transform().setRotation(angle);
    sinTimer += dt;
    transform().translate(Vec3(0.0f, std::sin(20.0f * sinTimer) / 100.0f, 0.0f));
    if (Smoke) Smoke->transform().setRotation(-angle / kSmokeDivisor);
    else missing("Attack2Event", "its Smoke");
}

Sequence Boss_2::Attack2Event() {
    // It rocks right, left, right and left to its turning points, landing at the start and at the
    // first three of them, then back upright.
    struct Swing {
        // For a turn about z this value is the sine of half the angle, so 20 degrees give about
        // 0.17; it is not in degrees.
        float to;         ///< The z of the rotation quaternion it swings to.
        float direction;  ///< +1 to turn left (counter-clockwise), -1 to turn right.
        bool lands;
    };
    static constexpr Swing kSwings[] = {{kSwayLimit, 1.0f, true},
                                        {-kSwayLimit, -1.0f, true},
                                        {kSwayLimit, 1.0f, true},
                                        {-kSwayLimit, -1.0f, false},
                                        {0.0f, 1.0f, false}};
    float angle = 0.0f;
    // Runs alongside the rocking; the stones keep their own timing and are not waited for.
    startSequence(spawnStones(), "spawnStones");
    impact();
    for (const Swing& swing : kSwings) {
        // The comparison follows the turning direction, because a swing to the left approaches its
        // target from below and one to the right from above.
        const auto shortOf = [&] {
            const float z = transform().rotationQuaternionZ();
            return swing.direction > 0.0f ? z < swing.to : z > swing.to;
        };
        while (shortOf()) {
            swayStep(angle, swing.direction);
            co_await engine::nextFrame();
        }
        if (swing.lands) impact();
    }
    // The last swing ends on the first frame at or past zero, so the small overshoot is removed
    // here.
    transform().setRotation(0.0f);
    // Gives control back to update. Without it the boss would stay held after rocking.
    currentAttack = 0;
}

Sequence Boss_2::spawnStones() {
    if (!Stones) {
        missing("spawnStones", "its Stones");
        co_return;
    }
    // Between 5 and 9 stones, as the upper bound is exclusive.
    const int count = random().range(5, 10);
    for (int i = 0; i < count; ++i) {
        // The rig has a fixed layout: child 0 holds the left and right markers, child 1 the kinds
        // of stone. It is read afresh for each stone, so a rig that moves between two stones
        // shifts where the next one appears.
        const Transform& rig = Stones->transform();
        const Transform& markers = rig.child(0);
        const Vec3 left = markers.child(0).position();
        const Vec3 right = markers.child(1).position();
        const Transform& kinds = rig.child(1);
        const float x = random().range(left.x, right.x);
        const Transform& kind = kinds.child(random().range(0, kinds.childCount()));
        const float turn = static_cast<float>(random().range(0, 360));
        // The marker's height is used for all stones; only x, kind and turn are random. A failed
        // copy skips that stone, and the loop goes on.
        if (GameObject* stone = copyObject(kind.gameObject(), Vec3(x, left.y, 0.0f), turn)) {
            // Lets the models in the rig be kept switched off while their copies still become
            // active.
            stone->setActive(true);
            engine().destroy(*stone, kStoneLifetime);
        }
        co_await engine::seconds(kStoneInterval);
    }
}

// update starts the rocking by the string "Attack2Event", so that name has to stay the same here.
void Boss_2::reflect(engine::TypeBuilder<Boss_2>& t) {
    t.field("player", &Boss_2::player)
        .field("eyes", &Boss_2::eyes)
        .field("data", &Boss_2::data)
        .field("HeadAnim", &Boss_2::HeadAnim)
        .field("BodyAnim", &Boss_2::BodyAnim)
        .field("Stones", &Boss_2::Stones)
        .field("Smoke", &Boss_2::Smoke)
        .field("sinTimer", &Boss_2::sinTimer)
        .field("currentAttack", &Boss_2::currentAttack)
        .method("SetAttackFalse", &Boss_2::SetAttackFalse)
        .sequence("Attack2Event", &Boss_2::Attack2Event)
        .sequence("spawnStones", &Boss_2::spawnStones);
}

}  // namespace game
