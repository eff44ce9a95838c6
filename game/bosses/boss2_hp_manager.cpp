/*
 * Counts a boss's hit points and mirrors them as icons in a row. A hit starts a short cooldown
 * with a changed material, takes one point and then either removes an icon or, at zero, hands over
 * to the BossData on the same object. The number and the icons are separate state: setting or
 * changing the number leaves the row alone until it is filled or cleared. Parts the scene does not
 * supply are logged and skipped.
 */
#include "game/bosses/boss2_hp_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_codecs.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/bosses/boss_data.h"
#include "game/ui/icon_row.h"

namespace game {

// The key joins object, place and missing part, so each combination is reported once even when
// hits keep repeating it.
void Boss2HPManager::missing(const char* where, const std::string& what) const {
    engine::log::once("Boss2HPManager.missing." + gameObject().name() + "." + where + "." + what,
                      engine::log::Level::Error,
                      "Boss2HPManager on '" + gameObject().name() + "': " + where + " needs " + what +
                          ", which the scene does not supply");
}

engine::GameObject* Boss2HPManager::panel(const char* where) const {
    engine::GameObject* row = HPPanel.get();
    if (!row) missing(where, "its HPPanel");
    return row;
}

void Boss2HPManager::start() {
    // In stage mode no icons are added here, so a fillHP in addition to the director's own would
    // double the row.
    if (a) {
        if (BossData* director = gameObject().getComponent<BossData>()) director->callStageTransition();
        else missing("Start", "a BossData on the boss");
        return;
    }
    fillHP();
}

void Boss2HPManager::lateUpdate() {
    // Tests the reference directly and not through panel(), so a boss without a row passes quietly
    // each frame.
    if (HPPanel) centreRow(HPPanel->transform());
}

void Boss2HPManager::damageHP() {
    // Hits during the flash cost nothing, and since they stop here, only one returnAttacked is
    // pending from this method at a time.
    if (attacked) return;
    attacked = true;
    // Scheduled before the flash, so that the cooldown ends even on a boss without its part.
    invoke("returnAttacked", kHitFlash);
    if (AttackedBodyPart) AttackedBodyPart->material = AttackedMaterial;
    else missing("damageHP", "its AttackedBodyPart");
    --HPPoints;
    AudioManager::SpawnSound(engine(), "enemyAttacked");
    // With 3 points and 3 icons, the first two hits leave 2 and then 1 of each. The third brings
    // the points to 0 but skips the removal, so one icon is still showing when the director is
    // called.
    if (HPPoints > 0) {
        removeHPFromPanel();
        return;
    }
    // The last icon stays until the defeat scene clears the row. Later hits keep calling the
    // director, which ignores them while the defeat scene runs.
    if (BossData* director = gameObject().getComponent<BossData>()) director->callStageTransition();
}

// Ends the cooldown as well as the look. damageHP schedules it by name, so the string there must
// match the one registered in reflect.
void Boss2HPManager::returnAttacked() {
    attacked = false;
    if (AttackedBodyPart) AttackedBodyPart->material = StandartMaterial;
}

// Adds to whatever the row already holds; clear it first for an exact count. Zero or negative
// points add nothing.
void Boss2HPManager::fillHP() {
    for (int i = 0; i < HPPoints; ++i) addHPToPanel();
}

void Boss2HPManager::setHP(int value) { HPPoints = value; }
// Neither this nor setHP tests for defeat; only damageHP calls the director.
void Boss2HPManager::changeHP(int val) { HPPoints += val; }

void Boss2HPManager::addHPToPanel() {
    if (engine::GameObject* row = panel("addHPToPanel")) addIcon(engine(), hpPoint, *row);
}

void Boss2HPManager::removeHPFromPanel() {
    if (engine::GameObject* row = panel("removeHPFromPanel")) destroyFirstIcons(engine(), row->transform(), 1);
}

// Can differ from HPPoints: after the last hit it still gives 1 while the points are at 0. Without
// a row it gives 0.
int Boss2HPManager::getHP() const {
    const engine::GameObject* row = panel("getHP");
    return row ? row->transform().childCount() : 0;
}

void Boss2HPManager::clearHP() {
    if (engine::GameObject* row = panel("clearHP")) destroyChildren(engine(), row->transform());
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
        .method("clearHP", &Boss2HPManager::clearHP)
        .method("fillHP", &Boss2HPManager::fillHP)
        .method("setHP", &Boss2HPManager::setHP)
        .method("changeHP", &Boss2HPManager::changeHP)
        .method("addHPToPanel", &Boss2HPManager::addHPToPanel)
        .method("removeHPFromPanel", &Boss2HPManager::removeHPFromPanel);
}

}  // namespace game
