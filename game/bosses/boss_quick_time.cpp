// BossData's quick-time finishes: boss 1's slow-motion window and boss 4's two windows.
//
// A window is open while the stage event polls `pressed` once a frame; setPress (the prompt's
// button, Enter, Space or a controller's A through the prompt's navigation) sets it. A press made
// before a window opens counts in it. A prop the scene does not supply is logged once and its step
// skipped, so a window without its prompt still runs (unseen, it ends in the death screen) and a
// cinematic without an actor still ends the level.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/hud/hud_image.h"
#include "game/audio/audio_manager.h"
#include "game/bosses/boss_data.h"
#include "game/scenery/level4_thunder.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::Animator;
using engine::Color;
using engine::GameObject;
using engine::HudImage;
using engine::Ref;
using engine::Sequence;
using engine::Vec3;

namespace {

/// The boss 1 window, in real seconds.
constexpr float kBoss1Window = 3.0f;
/// Boss 4's two windows, in scaled seconds.
constexpr float kBoss4FirstWindow = 2.0f;
constexpr float kBoss4SecondWindow = 2.4f;

/// What a window closing shows on boss 4's flash image.
constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

Ref<HudImage> imageOf(const Ref<GameObject>& object) {
    return object ? Ref<HudImage>(object->getComponent<HudImage>()) : Ref<HudImage>();
}

Ref<Animator> animatorOf(const Ref<GameObject>& object) {
    return object ? Ref<Animator>(object->getComponent<Animator>()) : Ref<Animator>();
}

}  // namespace

void BossData::showOther(std::size_t index, bool shown, const char* event) {
    if (Ref<GameObject> prop = otherAt(index, event)) prop->setActive(shown);
}

Animator* BossData::playerAnimator(const char* event) {
    GameObject* player = world().find("Player");
    Animator* a = player ? player->getComponent<Animator>() : nullptr;
    if (!a) missing(event, "an object named 'Player' with an Animator");
    return a;
}

// ---- boss 1 ------------------------------------------------------------------------------

Sequence BossData::stageEvent_11() {
    const char* event = "stageEvent_11";
    haltBoss();
    const Ref<Animator> anim(animator(event));
    if (anim) anim->setTrigger("AQTE");
    setHUD(false, event);
    co_await engine::seconds(1.1f);

    const Ref<Animator> playerAnim(playerAnimator(event));
    const auto bossDir = [&] { return anim ? anim->getFloat("MoveDir") : 1.0f; };
    if (playerAnim) playerAnim->setFloat("MoveDir", -bossDir());

    // The slow-down runs on real time, so it takes about 0.9 s whatever the frame rate; the scale
    // stays at its last value, just above a tenth.
    float t = 1.0f;
    do {
        mutableTime().setTimeScale(t);
        t -= time().unscaledDeltaTime();
        transform().translate(Vec3(bossDir() * time().deltaTime() * 2.0f, 0.0f, 0.0f));
        co_await engine::nextFrame();
    } while (t > 0.1f);

    StopAllSounds();
    if (playerAnim) playerAnim->setTrigger("Attack_QTE_B1");
    showOther(0, true, event);

    float open = 0.0f;
    do {
        if (pressed) {
            AudioManager::SpawnSound(engine(), "playerSwing2");
            startSequence(StopSound(100.0f), "StopSound");
            startSequence("Attack_QTE");
            started = false;
            co_return;
        }
        if (open > 1.0f && anim) anim->setTrigger("AQTEA");
        open += time().unscaledDeltaTime();
        transform().translate(Vec3(bossDir() * time().unscaledDeltaTime() * 0.5f, 0.0f, 0.0f));
        co_await engine::nextFrame();
    } while (open < kBoss1Window);

    if (UIManager* ui = hud(event)) ui->StartDeathScreen();
    showOther(0, false, event);
    started = false;
}

void BossData::drift(float bossDir) {
    const float dt = time().unscaledDeltaTime();
    if (other.size() > 4 && other[4]) other[4]->transform().translate(Vec3(bossDir * dt * 0.5f, 0.0f, 0.0f));
    if (other.size() > 5 && other[5]) {
        engine::Transform& effect = other[5]->transform();
        effect.setLocalScale(effect.localScale() + Vec3(dt / 14.0f, dt / 20.0f, 0.0f));
    }
}

Sequence BossData::Attack_QTE() {
    const char* event = "Attack_QTE";
    // All of it on real time: the game is still slowed.
    showOther(0, false, event);
    const Ref<GameObject> panel = otherAt(1, event);
    if (panel) panel->setActive(true);
    const Ref<GameObject> player = world().find("Player");
    const Ref<Animator> playerAnim(playerAnimator(event));
    const Ref<Animator> anim(animator(event));
    const float p = playerAnim ? playerAnim->getFloat("MoveDir") : 1.0f;
    const float b = anim ? anim->getFloat("MoveDir") : -1.0f;
    const Vec3 at = player ? player->transform().position() : transform().position();
    // Mirrored actors keep their own depth scale: a 2D actor flattened to 0 on z gains nothing.
    const auto face = [](GameObject& actor, float dir) {
        actor.transform().setLocalScale(Vec3(dir, 1.0f, actor.transform().localScale().z));
    };

    if (Ref<GameObject> above = otherAt(2, event)) {
        above->transform().setPosition(at + Vec3(p, 2.0f, 0.0f));
        face(*above, -p);
    }
    co_await engine::realSeconds(2.0f);

    if (Ref<GameObject> striker = otherAt(3, event)) {
        striker->transform().setPosition(player ? player->transform().position() : at);
        face(*striker, -p);
    }
    for (std::size_t i : {std::size_t{4}, std::size_t{5}}) {
        if (Ref<GameObject> actor = otherAt(i, event)) {
            actor->transform().setPosition(transform().position());
            face(*actor, p);
        }
    }

    Ref<HudImage> image;
    if (panel && panel->transform().childCount() > 0)
        image = panel->transform().child(0).gameObject().getComponent<HudImage>();
    if (panel && !image) missing(event, "a HudImage on child 0 of other[1] (the finishing panel)");
    while (image && image->color.r < 1.0f) {
        const float dt = time().unscaledDeltaTime();
        image->color.r += dt;
        image->color.g += dt;
        image->color.b += dt;
        image->color.a = std::min(1.0f, image->color.a + 1.0f);
        drift(b);
        co_await engine::nextFrame();
    }
    float hold = 0.0f;
    do {
        drift(b);
        co_await engine::nextFrame();
        hold += time().unscaledDeltaTime();
    } while (hold < 2.0f);

    if (Ref<Animator> actor = animatorOf(otherAt(4, event))) actor->setTrigger("Death");
    co_await engine::realSeconds(6.0f);
    mutableTime().setTimeScale(1.0f);
    co_await handOver("2");
}

// ---- boss 4 ------------------------------------------------------------------------------

Sequence BossData::stageEvent_40() {
    const char* event = "stageEvent_40";
    haltBoss();
    setHUD(false, event);
    startSequence("Attack_QTE_00");
    startSequence(StopSound(100.0f), "StopSound");
    StopAllSounds();
    if (Level4Thunder* thunder = world().findObjectOfType<Level4Thunder>()) thunder->StopThunder = true;
    co_await engine::seconds(3.0f);

    const auto closeWindow = [&] {
        if (Ref<HudImage> image = imageOf(otherAt(0, event))) image->color = kBlack;
        showOther(2, false, event);
    };

    // The first window: 2 scaled seconds.
    bool hit = false;
    co_await scaledWindow(kBoss4FirstWindow, hit);
    if (!hit) {
        closeWindow();
        if (UIManager* ui = hud(event)) ui->StartDeathScreen();
        co_return;  // The boss stays halted: no stage call counts until the level reloads.
    }
    // A press given before the prompt showed ends the window while the flash that brings the
    // prompt may still run: it must not bring the prompt back over the next flash.
    stopSequence("Attack_QTE_00");
    AudioManager::SpawnSound(engine(), "playerSwing0");
    startSequence("Attack_QTE_01");
    closeWindow();
    // A press during the second flash's first 2 seconds is forgotten.
    co_await engine::seconds(2.0f);
    pressed = false;

    // The second window: 2.4 scaled seconds, from before the prompt shows.
    co_await scaledWindow(kBoss4SecondWindow, hit);
    if (!hit) {
        showOther(2, false, event);
        if (Ref<Animator> actor = animatorOf(otherAt(1, event))) actor->setTrigger("DeathPlayer");
        AudioManager::SpawnSound(engine(), "playerDeathBoss4Cutscene");
        co_await engine::realSeconds(4.0f);
        if (eventObject) eventObject->setActive(false);
        else missing(event, "eventObject");
        if (UIManager* ui = hud(event)) ui->StartDeathScreen();
        started = false;
        co_return;
    }
    // Likewise the second flash, which would show the prompt over the finish.
    stopSequence("Attack_QTE_01");
    if (Ref<HudImage> image = imageOf(otherAt(0, event))) image->color = kBlack;
    AudioManager::SpawnSound(engine(), "deathSnare");
    startSequence("Attack_QTE_02");
    showOther(2, false, event);
    started = false;
}

Sequence BossData::scaledWindow(float length, bool& hit) {
    hit = false;
    float t = 0.0f;
    while (t < length) {
        if (pressed) {
            hit = true;
            co_return;
        }
        t += time().deltaTime();
        co_await engine::nextFrame();
    }
}

Sequence BossData::flash(float rate, const char* event) {
    const Ref<HudImage> image = imageOf(otherAt(0, event));
    if (!image) {
        missing(event, "a HudImage on other[0] (the flash image)");
        co_return;
    }
    while (image->color.r < 1.0f) {
        const float step = time().deltaTime() * rate;
        image->color.r += step;
        image->color.g += step;
        image->color.b += step;
        co_await engine::nextFrame();
    }
}

Sequence BossData::Attack_QTE_00() {
    const char* event = "Attack_QTE_00";
    showOther(0, true, event);
    co_await engine::seconds(2.0f);
    showOther(1, true, event);
    showOther(3, true, event);
    startSequence("birdMovement");
    co_await flash(1.0f, event);
    showOther(2, true, event);
}

Sequence BossData::Attack_QTE_01() {
    const char* event = "Attack_QTE_01";
    co_await engine::seconds(1.0f);
    if (Ref<Animator> actor = animatorOf(otherAt(1, event))) actor->setTrigger("1");
    showOther(4, true, event);
    showOther(3, false, event);
    co_await flash(0.5f, event);
    showOther(2, true, event);
}

Sequence BossData::Attack_QTE_02() {
    const char* event = "Attack_QTE_02";
    showOther(0, true, event);
    showOther(1, true, event);
    showOther(4, false, event);
    if (Ref<Animator> actor = animatorOf(otherAt(1, event))) actor->setTrigger("DeathEnemy");
    co_await flash(1.0f, event);
    co_await engine::seconds(4.0f);
    co_await handOver("5");
}

Sequence BossData::birdMovement() {
    const Ref<GameObject> bird = otherAt(3, "birdMovement");
    if (!bird) co_return;
    float t = 3.0f;
    do {
        t -= time().deltaTime();
        bird->transform().translate(Vec3(-140.0f * time().deltaTime(), 0.0f, 0.0f));
        co_await engine::nextFrame();
    } while (t > 0.0f);
}

}  // namespace game
