#include "game/bosses/boss_data.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/ui/transition_controller.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Sequence;

void BossData::callStageTransition() {
    if (started) return;
    // "stageEvent_" + type + stage: boss 1 at stage 1 runs "stageEvent_11".
    const std::string name = "stageEvent_" + std::to_string(type) + std::to_string(curStage);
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

void BossData::haltBoss() {
    if (EnemyHPManager* health = gameObject().getComponentInChildren<EnemyHPManager>(true)) health->clearHP();
    started = true;
    if (engine::Rigidbody2D* body = gameObject().getComponent<engine::Rigidbody2D>()) body->setVelocity({0, 0});
    if (Enemy_0* brain = gameObject().getComponent<Enemy_0>()) brain->setEnabled(false);
    if (engine::Animator* animator = gameObject().getComponent<engine::Animator>())
        animator->setBool("IsMoving", false);
}

Ref<GameObject> BossData::otherAt(std::size_t index, const char* event) {
    if (index < other.size() && other[index]) return other[index];
    engine::log::once("BossData.other." + gameObject().name() + "." + event + "." + std::to_string(index),
                      engine::log::Level::Error,
                      "BossData on '" + gameObject().name() + "': " + event + " needs other[" + std::to_string(index) +
                          "], which the scene does not supply");
    return {};
}

Sequence BossData::handOver(std::string level, bool realTime, bool resetTimeScale) {
    if (TransitionController* cover = TransitionController::Instance.get()) cover->ShowTransition();
    const float wait = TransitionController::currentAnimTimer();
    if (realTime) co_await engine::realSeconds(wait);
    else co_await engine::seconds(wait);
    if (resetTimeScale) mutableTime().setTimeScale(1.0f);
    engine().settings().setString("LastLevel", level);
    engine().loadScene(level);
}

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

// ---- placeholders: written by this session's director work; remove this block when done ----
void BossData::StopAllSounds() {}
Sequence BossData::StopSound(float) { co_return; }
Sequence BossData::camShake() { co_return; }
Sequence BossData::stageEvent_00() { co_return; }
Sequence BossData::stageEvent_10() { co_return; }
Sequence BossData::stageEvent_50() { co_return; }
Sequence BossData::stageEvent_51() { co_return; }
Sequence BossData::stageEvent_52() { co_return; }

}  // namespace game
