#include "game/bosses/boss_data.h"

#include <string>

#include "engine/core/engine.h"

namespace game {

void BossData::callStageTransition() {
    if (started) return;
    // "stageEvent_" + type + stage: boss 1 at stage 1 runs "stageEvent_11".
    startSequence("stageEvent_" + std::to_string(type) + std::to_string(curStage));
    ++curStage;
}

void BossData::setPress() { pressed = true; }

void BossData::reflect(engine::TypeBuilder<BossData>& t) {
    t.field("BossAnims", &BossData::BossAnims)
        .field("eventObject", &BossData::eventObject)
        .field("other", &BossData::other)
        .field("type", &BossData::type)
        .field("curStage", &BossData::curStage)
        .field("started", &BossData::started)
        .field("pressed", &BossData::pressed)
        .method("callStageTransition", &BossData::callStageTransition)
        .method("setPress", &BossData::setPress);
}

}  // namespace game
