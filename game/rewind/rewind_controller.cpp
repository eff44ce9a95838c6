#include "game/rewind/rewind_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/audio/audio_manager.h"
#include "game/enemies/enemy_data.h"
#include "game/ui/ui_manager.h"

namespace game {

engine::Ref<RewindController> RewindController::_instance;
bool RewindController::_isRewind = false;

namespace {

/// The history is kept for at most this many real seconds; past it, recording starts over.
constexpr float kMaxHistory = 10.0f;

}  // namespace

void RecordObject::SetAnimator(bool value) const {
    if (const engine::GameObject* go = obj.get())
        if (auto* animator = go->getComponent<engine::Animator>()) animator->setEnabled(value);
}

RewindController* RewindController::Instance() { return _instance.get(); }
bool RewindController::IsRewind() { return _isRewind; }

void RewindController::start() {
    _instance = this;
    startSequence("update");
}

void RewindController::onDisable() {
    if (_instance.get() == this) _instance.reset();
}

void RewindController::Add(engine::GameObject& obj, std::uint8_t type) {
    RecordObject record;
    record.obj = obj;
    record.type = type;
    if (type == 2) {
        record.objName = obj.name().substr(0, obj.name().find('('));
        if (const EnemyData* data = obj.getComponent<EnemyData>()) record.enemyPlace = data->place;
    }
    objs.push_back(std::move(record));
}

void RewindController::StartRec() { isRecord = true; }
void RewindController::StopUpdate() { IsUpdate = true; }

void RewindController::StartRewind() {
    mutableTime().setTimeScale(0.0f);
    _isRewind = true;
    isRecord = false;
    rewindScreen->setActive(true);
    AudioManager::SpawnSound(engine(), "rewind");
    // Playback sets the sprites itself.
    for (const RecordObject& r : objs) r.SetAnimator(false);
    if (UIManager* ui = world().findObjectOfType<UIManager>()) ui->SetAllUI(false);
}

void RewindController::StopRewind() {
    mutableTime().setTimeScale(1.0f);
    _isRewind = false;
    rewindScreen->setActive(false);
    rewindTime = 0.0f;
    // The player's and the camera's records stay even without their object.
    std::erase_if(objs, [](const RecordObject& r) { return r.toDestr || (r.type >= 2 && !r.obj); });
    for (RecordObject& r : objs) {
        r.SetAnimator(true);
        r.ClearEvents();
    }
    if (IsUpdate)
        if (UIManager* ui = world().findObjectOfType<UIManager>()) ui->SetAllUI(true);
}

engine::Sequence RewindController::updateEvent() {
    while (true) {
        if (isRecord && !UIManager::IsPaused) {
            if (IsUpdate) co_return;
            rewindTime += time().unscaledDeltaTime();
            if (rewindTime > kMaxHistory) StopRewind();
            // Not yet: a snapshot of every record, inserted at the front of its history.
        } else if (_isRewind) {
            rewindTime -= time().unscaledDeltaTime();
            if (IsUpdate) co_return;
            if (rewindTime < 0.0f) StopRewind();
            // Not yet: otherwise one snapshot per record is played back here.
        }
        co_await engine::realSeconds(0.0f);
    }
}

void RewindController::reflect(engine::TypeBuilder<RewindController>& t) {
    t.field("rewindTime", &RewindController::rewindTime)
        .field("playerCantAttack", &RewindController::playerCantAttack)
        .field("hppoint", &RewindController::hppoint)
        .field("rewindScreen", &RewindController::rewindScreen)
        .field("isRecord", &RewindController::isRecord)
        .field("IsUpdate", &RewindController::IsUpdate)
        .method("StartRec", &RewindController::StartRec)
        .method("StopUpdate", &RewindController::StopUpdate)
        .method("StartRewind", &RewindController::StartRewind)
        .method("StopRewind", &RewindController::StopRewind)
        .sequence("update", &RewindController::updateEvent);
}

}  // namespace game
