/*
 * Answers the calls that boss 2's animation clips make. Ending an attack is passed on to Boss_2,
 * which holds the attack state; strikes, geysers and sounds are set going here and then run on
 * their own. Nothing is remembered between calls, so the references registered in reflect are all
 * a handler has to work with.
 */
#include "game/bosses/boss_2_events.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/animation_events/strike_template.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_catalogue.h"
#include "game/bosses/boss_2.h"

namespace game {

using engine::GameObject;
using engine::Ref;

void Boss_2Events::SetAttackFalse() { main->SetAttackFalse(); }

// Only the position of attackPlace is used. When no object comes back from instantiate the swing
// is skipped, and the clip that asked for it plays on.
void Boss_2Events::createSwing(std::string id) {
    GameObject* strike = engine().instantiate(strikeTemplate(id), attackPlace->transform().position());
    if (!strike) return;
    // A strike lives as long as its animation; one without an animator is left to others.
    if (auto* animator = strike->getComponent<engine::Animator>())
        engine().destroy(*strike, animator->currentStateLength());
}

engine::Sequence Boss_2Events::StartGaysers() {
    // The row as it stands now: the children's list may change while the geysers take turns.
    std::vector<Ref<GameObject>> row;
    for (const engine::Transform* geyser : Gaysers->transform().children()) row.emplace_back(geyser->gameObject());
    // The wait follows the last geyser too: with five children the eruptions come at 0, 0.2, 0.4,
    // 0.6 and 0.8 s, and the sequence ends at 1.0 s.
    for (const Ref<GameObject>& next : row) {
        AudioManager::SpawnSound(engine(), "dirt");
        joltCamera(*this, 0.1f);
        Ref<engine::Animator>(next->getComponent<engine::Animator>())->setTrigger("Attack");
        co_await engine::seconds(kGeyserInterval);
    }
}

void Boss_2Events::SpawnSound(std::string value) { AudioManager::SpawnSound(engine(), value); }

void Boss_2Events::reflect(engine::TypeBuilder<Boss_2Events>& t) {
    t.field("Gaysers", &Boss_2Events::Gaysers)
        .field("attackPlace", &Boss_2Events::attackPlace)
        .field("main", &Boss_2Events::main)
        .method("SetAttackFalse", &Boss_2Events::SetAttackFalse)
        .methodWith<StrikeArg>("createSwing", &Boss_2Events::createSwing)
        .sequence("StartGaysers", &Boss_2Events::StartGaysers)
        .methodWith<CatalogueSoundArg>("SpawnSound", &Boss_2Events::SpawnSound);
}

}  // namespace game
