/*
 * Runs a boss's stage events, the scripted steps between its phases and at its defeat.
 * callStageTransition builds an event's name from the boss type and a stage counter and starts the
 * sequence registered under it; `started` turns away further calls while an event holds it. An
 * event halts the boss, then either restores it for another phase, loads the next level or passes
 * control to a cutscene. Scene objects are fetched through helpers that log what is absent, so
 * that an event can skip that step and carry on.
 */
#include "game/bosses/boss_data.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/hud/hud_image.h"
#include "engine/physics/rigidbody2d.h"
#include "game/audio/territorial_sound_manager.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/scenery/camera_movement.h"
#include "game/scenes/scene_manager.h"
#include "game/ui/transition_controller.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Sequence;

void BossData::callStageTransition() {
    // A call during a running event returns before the counter is touched, so it does not use up a
    // stage.
    if (started) return;
    // "stageEvent_" + type + stage: boss 1 at stage 1 runs "stageEvent_11".
    const std::string name = "stageEvent_" + std::to_string(type) + std::to_string(curStage);
    // Counted up after the name is built and before the lookup, so an event already finds curStage
    // at the next stage. Type and stage are joined without a separator, so names stay distinct
    // only while both are single digits: 1 with 10 and 11 with 0 would both give "110".
    ++curStage;
    const engine::TypeInfo* info = typeInfo();
    if (!info || !info->sequence(name)) {
        // A stage past the boss's last (a third defeat of boss 1) is used up and starts nothing.
        engine::log::once("BossData." + name, engine::log::Level::Info,
                          "BossData on '" + gameObject().name() + "': no stage event " + name);
        return;
    }
    startSequence(name);
}

void BossData::setPress() { pressed = true; }

// Leaves the boss inert for an event: bar cleared, body at rest, brain off. `started` is set here
// and not released, so an event that lets the fight go on must clear it and switch the brain back
// on, as stageEvent_10 does.
void BossData::haltBoss() {
    EnemyHPManager* health = gameObject().getComponentInChildren<EnemyHPManager>(true);
    if (health && health->HPPanel && health->DefPanel) health->clearHP();
    else hpBarMissing();
    started = true;
    // Stopped by hand, since the brain is switched off next and the body would otherwise keep its
    // last velocity.
    if (engine::Rigidbody2D* body = gameObject().getComponent<engine::Rigidbody2D>()) body->setVelocity({0, 0});
    if (Enemy_0* brain = gameObject().getComponent<Enemy_0>()) brain->setEnabled(false);
    if (engine::Animator* a = gameObject().getComponent<engine::Animator>()) a->setBool("IsMoving", false);
}

// An index past the end and an empty slot both give an empty Ref, so callers must test the result
// before using it.
Ref<GameObject> BossData::otherAt(std::size_t index, const char* event) {
    if (index < other.size() && other[index]) return other[index];
    // Once per prop: the events that share it would only repeat the line.
    engine::log::once("BossData.other." + gameObject().name() + "." + std::to_string(index), engine::log::Level::Error,
                      "BossData on '" + gameObject().name() + "': " + event + " needs other[" + std::to_string(index) +
                          "], which the scene does not supply");
    return {};
}

// The level is taken by value because the sequence still needs it after the wait, when the
// caller's string may no longer exist.
Sequence BossData::handOver(std::string level, bool realTime, bool resetTimeScale) {
    if (TransitionController* cover = TransitionController::Instance.get()) cover->ShowTransition();
    const float wait = TransitionController::currentAnimTimer();
    // A real-time wait also passes while the time scale is 0, where a scaled one would never
    // finish.
    if (realTime) co_await engine::realSeconds(wait);
    else co_await engine::seconds(wait);
    // Put back only after the wait, so slowed or stopped time lasts until the moment the next
    // scene is loaded.
    if (resetTimeScale) mutableTime().setTimeScale(1.0f);
    engine().settings().setString("LastLevel", level);
    engine().loadScene(level);
}

// The strings matter as much as the members: callStageTransition finds its events by these names,
// so a new stage event does nothing until it is registered here in the form "stageEvent_" + type +
// stage.
void BossData::reflect(engine::TypeBuilder<BossData>& t) {
    t.field("BossAnims", &BossData::BossAnims)
        .field("eventObject", &BossData::eventObject)
        .field("other", &BossData::other)
        .field("type", &BossData::type)
        .field("curStage", &BossData::curStage)
        .field("started", &BossData::started)
        .field("pressed", &BossData::pressed)
        .method("callStageTransition", &BossData::callStageTransition)
        .method("setPress", &BossData::setPress)
        .method("StopAllSounds", &BossData::StopAllSounds)
        .sequence("StopSound", &BossData::StopSound)
        .sequence("camShake", &BossData::camShake)
        .sequence("stageEvent_00", &BossData::stageEvent_00)
        .sequence("stageEvent_10", &BossData::stageEvent_10)
        .sequence("stageEvent_11", &BossData::stageEvent_11)
        .sequence("stageEvent_20", &BossData::stageEvent_20)
        .sequence("stageEvent_30", &BossData::stageEvent_30)
        .sequence("stageEvent_40", &BossData::stageEvent_40)
        .sequence("stageEvent_50", &BossData::stageEvent_50)
        .sequence("stageEvent_51", &BossData::stageEvent_51)
        .sequence("stageEvent_52", &BossData::stageEvent_52)
        .sequence("Attack_QTE", &BossData::Attack_QTE)
        .sequence("Attack_QTE_00", &BossData::Attack_QTE_00)
        .sequence("Attack_QTE_01", &BossData::Attack_QTE_01)
        .sequence("Attack_QTE_02", &BossData::Attack_QTE_02)
        .sequence("birdMovement", &BossData::birdMovement)
        .sequence("Shaking", &BossData::Shaking)
        .sequence("Rotation", &BossData::Rotation)
        .sequence("SpawnSounds", &BossData::SpawnSounds);
    // setPlayerSprites takes an object, so only code starts it.
}

// The key joins object, event and missing thing, so a loop such as camShake logs a lost camera
// once instead of ten times, while a different event still gets its own line.
void BossData::missing(const char* event, const std::string& what) {
    engine::log::once(
        "BossData.missing." + gameObject().name() + "." + event + "." + what, engine::log::Level::Error,
        "BossData on '" + gameObject().name() + "': " + event + " needs " + what + ", which the scene does not supply");
}

UIManager* BossData::hud(const char* event) {
    UIManager* ui = world().findObjectOfType<UIManager>();
    if (!ui) missing(event, "a UIManager (the HUD)");
    return ui;
}

void BossData::setHUD(bool shown, const char* event) {
    if (UIManager* ui = hud(event)) ui->SetAllUI(shown);
}

engine::Animator* BossData::animator(const char* event) {
    engine::Animator* a = gameObject().getComponent<engine::Animator>();
    if (!a) missing(event, "an Animator on the boss");
    return a;
}

// Keyed by the boss alone, so haltBoss and healthBar share one line however many events find the
// bar absent.
void BossData::hpBarMissing() {
    engine::log::once("BossData.hpBar." + gameObject().name(), engine::log::Level::Error,
                      "BossData on '" + gameObject().name() +
                          "': no HP bar (an EnemyHPManager with HPPanel and DefPanel on the boss's child 0); the stage "
                          "events skip its steps");
}

// Looks at child 0 only, while haltBoss searches the children more widely. A pointer returned from
// here has both panels set; otherwise the result is nullptr and the gap is already logged.
EnemyHPManager* BossData::healthBar() {
    EnemyHPManager* health = nullptr;
    if (gameObject().transform().childCount() > 0)
        health = gameObject().transform().child(0).gameObject().getComponent<EnemyHPManager>();
    if (health && health->HPPanel && health->DefPanel) return health;
    hpBarMissing();
    return nullptr;
}

void BossData::StopAllSounds() {
    if (engine().settings().getInt("Sound") == 1) return;
    for (TerritorialSoundManager* area : world().findObjectsOfType<TerritorialSoundManager>()) area->StopAllSounds();
}

// The multiple is the volume lost per second: 0.1 takes full volume to silence in 10 s, 0.5 in 2
// s. It must be above 0, or the loop never reaches its end.
Sequence BossData::StopSound(float soundGrowingMultiple) {
    if (engine().settings().getInt("Music") == 1) co_return;
    GameObject* songs = world().find("Songs");
    engine::AudioSource* found = nullptr;
    if (songs && songs->transform().childCount() > 1)
        found = songs->transform().child(1).gameObject().getComponent<engine::AudioSource>();
    if (!found) {
        missing("StopSound", "an AudioSource on child 1 of 'Songs' (the boss music)");
        co_return;
    }
    const Ref<engine::AudioSource> music(found);
    while (music->volume > 0.0f) {
        // Clamped at 0 so that the volume cannot go negative on a long frame and the loop ends
        // exactly at silence.
        music->volume = std::max(0.0f, music->volume - time().deltaTime() * soundGrowingMultiple);
        co_await engine::nextFrame();
    }
    music->stop();
}

Sequence BossData::camShake() {
    for (int i = 0; i < 10; ++i) {
        // The camera is looked up again for each of the ten jolts, which come 0.1 s apart and so
        // last about a second.
        if (CameraMovement* camera = world().findObjectOfType<CameraMovement>()) {
            const float x = random().range(-0.8f, 0.8f);
            const float y = random().range(-0.8f, 0.8f);
            camera->shake({x, y}, false);
        } else {
            missing("camShake", "a CameraMovement (the main camera)");
        }
        co_await engine::seconds(0.1f);
    }
}

// The last event of this boss: `started` stays set, because handOver replaces the scene. When the
// six seconds are over, music that began at volume 1 is still at about 0.4.
Sequence BossData::stageEvent_00() {
    haltBoss();
    setHUD(false, "stageEvent_00");
    if (engine::Animator* a = animator("stageEvent_00")) a->setTrigger("Death");
    // From full volume the music fades over ten seconds, outlasting the wait.
    startSequence(StopSound(0.1f), "StopSound");
    co_await engine::seconds(6.0f);
    co_await handOver("1");
}

// Changes the boss's phase behind an overlay: halt, fade in, refill the health, switch on
// eventObject, fade out, resume. From a clear overlay this takes about 3.6 s: 1 s, ten steps of
// 0.08 s, 1 s, and ten steps back.
Sequence BossData::stageEvent_10() {
    const char* event = "stageEvent_10";
    haltBoss();
    engine::Animator* a = animator(event);
    // Held as a Ref because it is used again after several waits, by which time the animator may
    // be gone.
    const Ref<engine::Animator> anim(a);
    if (anim) anim->setBool("D0", true);
    co_await engine::seconds(1.0f);

    setHUD(false, event);
    if (EnemyData* data = gameObject().getComponent<EnemyData>()) data->timerToAttack = 0.0f;
    // Started rather than awaited, so the shaking runs alongside the fade.
    startSequence("camShake");

    // The overlay is child 0 of child 0 of BossAnims; without it the phase change goes on unseen.
    Ref<GameObject> overlay;
    Ref<engine::HudImage> image;
    // Each level's child count is checked before child 0 is taken, so an incomplete overlay ends
    // in the log line below.
    if (BossAnims && BossAnims->transform().childCount() > 0 && BossAnims->transform().child(0).childCount() > 0) {
        overlay = BossAnims->transform().child(0).child(0).gameObject();
        image = overlay->getComponent<engine::HudImage>();
    }
    if (!image) missing(event, "BossAnims with a HudImage on child 0 of its child 0 (the overlay)");
    if (image) {
        overlay->setActive(true);
        // Steps of a tenth that land on 1 and on 0 exactly: ten each way, with no step left over
        // by rounding.
        while (image->color.a < 1.0f) {
            image->color.a = std::min(1.0f, image->color.a + 0.1f);
            co_await engine::seconds(0.08f);
        }
    }

    // The refill and the new object come while the overlay is at full strength, so both are in
    // place before it fades. Without a usable bar only the refill is skipped.
    if (EnemyHPManager* health = healthBar()) {
        health->HPPoints = 12;
        health->DefPoints = 5;
        health->fillHP();
    }
    if (anim) anim->setBool("D0", false);
    co_await engine::seconds(1.0f);

    if (eventObject) eventObject->setActive(true);
    else missing(event, "eventObject");
    if (image) {
        while (image->color.a > 0.0f) {
            image->color.a = std::max(0.0f, image->color.a - 0.1f);
            co_await engine::seconds(0.08f);
        }
        overlay->setActive(false);
    }

    setHUD(true, event);
    if (Enemy_0* brain = gameObject().getComponent<Enemy_0>()) brain->setEnabled(true);
    // Cleared last, once the HUD and the brain are back, so the next defeat can start a stage only
    // after this change is complete.
    started = false;
}

Sequence BossData::stageEvent_50() { co_await handToCutscene(&SceneManager::event_0, "stageEvent_50"); }
Sequence BossData::stageEvent_51() { co_await handToCutscene(&SceneManager::event_1, "stageEvent_51"); }
Sequence BossData::stageEvent_52() { co_await handToCutscene(&SceneManager::event_2, "stageEvent_52"); }

// Shared by the three events above, which differ only in the SceneManager member they pass. That
// member is called with the boss and the player, and the sequence it returns is started here.
Sequence BossData::handToCutscene(Cutscene cutscene, const char* event) {
    SceneManager* scenes = world().findObjectOfType<SceneManager>();
    GameObject* player = world().find("Player");
    if (!scenes) missing(event, "a SceneManager");
    if (!player) missing(event, "an object named 'Player'");
    // The cutscene runs on this component, so that it outlives this event's one second.
    if (scenes && player) startSequence((scenes->*cutscene)(gameObject(), *player));
    // Held for one second so that repeated calls in that time do not use up the next stage. This
    // also happens when the cutscene could not start, and the stage then stays counted.
    started = true;
    co_await engine::seconds(1.0f);
    started = false;
}

}  // namespace game
