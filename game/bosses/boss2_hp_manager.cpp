#include "game/bosses/boss2_hp_manager.h"

#include "engine/core/engine.h"
#include "engine/render/render_codecs.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/bosses/boss_data.h"

namespace game {

void Boss2HPManager::damageHP() {
    if (attacked) return;
    attacked = true;
    // Scheduled before the flash, so that the cooldown ends even on a boss without its part.
    invoke("returnAttacked", kHitFlash);
    AttackedBodyPart->material = AttackedMaterial;
    --HPPoints;
    AudioManager::SpawnSound(engine(), "enemyAttacked");
    if (HPPoints > 0) {
        engine().destroy(HPPanel->transform().child(0).gameObject());
        return;
    }
    // The last icon stays until the defeat scene clears the row.
    if (BossData* director = gameObject().getComponent<BossData>()) director->callStageTransition();
}

void Boss2HPManager::returnAttacked() {
    attacked = false;
    AttackedBodyPart->material = StandartMaterial;
}

void Boss2HPManager::clearHP() {
    for (engine::Transform* icon : HPPanel->transform().children()) engine().destroy(icon->gameObject());
}

void Boss2HPManager::reflect(engine::TypeBuilder<Boss2HPManager>& t) {
    t.field("HPPoints", &Boss2HPManager::HPPoints)
        .field("HPPanel", &Boss2HPManager::HPPanel)
        .field("hpPoint", &Boss2HPManager::hpPoint)
        .field("StandartMaterial", &Boss2HPManager::StandartMaterial)
        .field("AttackedMaterial", &Boss2HPManager::AttackedMaterial)
        .field("AttackedBodyPart", &Boss2HPManager::AttackedBodyPart)
        .field("a", &Boss2HPManager::a)
        .field("attacked", &Boss2HPManager::attacked)
        .method("damageHP", &Boss2HPManager::damageHP)
        .method("returnAttacked", &Boss2HPManager::returnAttacked)
        .method("clearHP", &Boss2HPManager::clearHP);
}

}  // namespace game
