#include "game/enemies/attack_41.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/audio/audio_manager.h"

namespace game {

void Attack_41::start() {
    transform().translate(engine::Vec3(0.0f, kStartHeight, 0.0f));
    startSequence("spawn");
}

void Attack_41::beforeDrop() { AudioManager::SpawnSound(engine(), "dirt"); }

void Attack_41::dropped(engine::GameObject& hazard, int startAmount) {
    if (auto* animator = hazard.getComponent<engine::Animator>()) animator->setTrigger("Attack");
    if (!IsReduceSize) return;
    // The first hazard is half of the full size; each later one shrinks by the same step.
    const float factor = static_cast<float>(amount + 1) / static_cast<float>(startAmount) * 0.5f;
    hazard.transform().setLocalScale(engine::Vec3(-kFullScale * static_cast<float>(dir), kFullScale, 1.0f) * factor);
}

void Attack_41::reflect(engine::TypeBuilder<Attack_41>& t) {
    reflectShared(t);
    t.field("IsReduceSize", &Attack_41::IsReduceSize);
}

}  // namespace game
