/*
 * Turns strikes into lost points and keeps two icon rows in step with them. damageDef lowers
 * DefPoints, and damageHP derives its damage from how far DefPoints has dropped below startDef, so
 * the first kind of strike strengthens the second. Counts, rows and flags live on this component,
 * while the animator, sprite, Events and BossData are looked up on the object that enemy()
 * returns. A strike through damageHP ends in a blink, a flinch, a boss stage transition or die.
 */
#include "game/enemies/enemy_hp_manager.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_rect.h"
#include "engine/render/sprite_renderer.h"
#include "game/animation_events/events.h"
#include "game/audio/audio_manager.h"
#include "game/bosses/boss_data.h"
#include "game/ui/icon_row.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Sequence;
using engine::Transform;
using engine::Vec3;

namespace {

/// The colour an icon is drawn with: its HUD image's, or its sprite's for a row in the world.
engine::Color& iconColor(const Transform& icon) {
    GameObject& go = icon.gameObject();
    if (auto* image = go.getComponent<engine::HudImage>()) return image->color;
    // The reference points into the live component, which lets fadeRow change the drawn alpha
    // directly.
    return Ref<engine::SpriteRenderer>(go.getComponent<engine::SpriteRenderer>())->color;
}

// The step is signed, negative to fade out, and the alpha is not clamped, so it can pass 0 or 1 by
// part of a step.
void fadeRow(const Transform& row, float step) {
    for (const Transform* icon : row.children()) iconColor(*icon).a += step;
}

}  // namespace

GameObject& EnemyHPManager::enemy() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject() : gameObject();
}

void EnemyHPManager::start() {
    // Recorded before the boss branch returns, because damageHP measures broken defence from it.
    startDef = DefPoints;
    if (a) {
        Ref<BossData>(enemy().getComponent<BossData>())->callStageTransition();
        return;
    }
    fillHP();
}

void EnemyHPManager::lateUpdate() {
    if (HPPanel) centreRow(HPPanel->transform());
    if (DefPanel) centreRow(DefPanel->transform());
}

void EnemyHPManager::setHP(int value) { HPPoints = value; }
void EnemyHPManager::setDef(int value) { DefPoints = value; }
void EnemyHPManager::changeHP(int val) { HPPoints += val; }
void EnemyHPManager::changeDef(int val) { DefPoints += val; }

// Appends without clearing, so refilling a row that still has icons needs clearHP first. A zero or
// negative count adds nothing.
void EnemyHPManager::fillHP() {
    for (int i = 0; i < HPPoints; ++i) addHPToPanel();
    for (int i = 0; i < DefPoints; ++i) addDefToPanel();
}

void EnemyHPManager::clearHP() {
    destroyChildren(engine(), HPPanel->transform());
    destroyChildren(engine(), DefPanel->transform());
}

void EnemyHPManager::addHPToPanel() { addIcon(engine(), hpPoint, *HPPanel); }
void EnemyHPManager::addDefToPanel() { addIcon(engine(), defPoint, *DefPanel); }
void EnemyHPManager::removeHPFromPanel() { destroyFirstIcons(engine(), HPPanel->transform(), 1); }
void EnemyHPManager::removeDefFromPanel() { destroyFirstIcons(engine(), DefPanel->transform(), 1); }
int EnemyHPManager::getHP() const { return HPPanel->transform().childCount(); }
int EnemyHPManager::getDefPoints() const { return DefPanel->transform().childCount(); }

void EnemyHPManager::returnAttacked() { attacked = false; }

void EnemyHPManager::damageDef() {
    // With no defence left the strike ends before the sound, and DefPoints cannot drop below zero
    // here.
    if (DefPoints < 1) return;
    AudioManager::SpawnSound(engine(), "enemyAttacked");
    --DefPoints;
    removeDefFromPanel();
}

void EnemyHPManager::damageHP() {
    if (attacked) return;
    // Set before the damage is worked out, so a strike that only blinks the defence starts the
    // cooldown too.
    attacked = true;
    // The string must match the name under which reflect registers the method; until it runs,
    // further simple strikes return at the top.
    invoke("returnAttacked", kHitCooldown);

    // Every two broken defence points add one point of damage; an intact defence only blinks.
    const int damage = startDef == 0 ? 1 : (startDef - DefPoints + 1) / 2;
    // With startDef 4, having 0, 1, 2, 3 or 4 points broken gives damage 0, 1, 1, 2 or 2. An enemy
    // that started without defence takes 1 and never gets here with zero.
    if (damage == 0) {
        // A second blink running at the same time would fade the same icons twice per frame, so
        // the flag lets only one run.
        if (!blinking) startSequence(defBlink(), "defBlink");
        return;
    }
    // The result may go below zero, for example 1 - 2 = -1; the test below treats anything under 1
    // as defeat.
    HPPoints -= damage;

    GameObject& body = enemy();
    const Ref<engine::Animator> animator = body.getComponent<engine::Animator>();
    const Vec3 at = body.transform().position();
    const std::string effect = "Prefabs/FX/Ad/Ad_" + std::to_string(random().range(0, 4));
    if (GameObject* fx = engine().instantiate(effect, at)) {
        // Faces the enemy's heading, so a hit on an enemy going left is mirrored.
        const Vec3 scale = fx->transform().localScale();
        fx->transform().setLocalScale(Vec3(animator->getFloat("MoveDir"), 1.0f, scale.z));
        engine().destroy(*fx, kHitEffectLifetime);
    }
    AudioManager::SpawnSound(engine(), "enemyAttacked");

    if (HPPoints >= 1) {
        // A lunge driven by the animation must not be cut short by the flinch.
        const Events* events = body.getComponent<Events>();
        if (!(events && events->glide)) animator->setTrigger("Attacked");
        // As many icons go as points were lost, which keeps the row equal to HPPoints.
        destroyFirstIcons(engine(), HPPanel->transform(), damage);
        return;
    }
    // Checked before die, so an object with BossData is handed over and not destroyed here.
    if (BossData* boss = body.getComponent<BossData>()) {
        boss->callStageTransition();
        return;
    }
    die(body);
}

// Builds a separate object to play the death animation, since the enemy itself is destroyed at the
// end. Sprite sorting, controller and heading are copied from the enemy while it still exists.
void EnemyHPManager::die(GameObject& body) {
    AudioManager::SpawnSound(engine(), "deathSnare");
    if (!dontCreateHP)
        engine().instantiate("Prefabs/Other/HPPointsSpawn", transform().position() + Vec3(0.0f, 3.0f, 0.0f));

    const engine::SpriteRenderer& sprite = *Ref<engine::SpriteRenderer>(body.getComponent<engine::SpriteRenderer>());
    const engine::Animator& animator = *Ref<engine::Animator>(body.getComponent<engine::Animator>());
    GameObject& remains = world().createObject(body.name() + " Remains");
    remains.transform().setPosition(body.transform().position() + Vec3(0.0f, -0.1f, 0.0f));
    auto& look = remains.addComponent<engine::SpriteRenderer>();
    look.sortingLayer = sprite.sortingLayer;
    // Same layer, three orders higher: an enemy at order 5 leaves remains at 8.
    look.sortingOrder = sprite.sortingOrder + 3;
    auto& pose = remains.addComponent<engine::Animator>();
    // The remains fall the way the enemy faced, so they mirror by the same parameter.
    pose.facingParameter = animator.facingParameter;
    // The controller is assigned first because the heading and trigger set next are parameters of
    // it.
    pose.setController(animator.controllerAsset());
    pose.setFloat("MoveDir", animator.getFloat("MoveDir"));
    pose.setTrigger("Death");

    // Comes last because sprite and animator refer to components of this body.
    engine().destroy(body);
}

Sequence EnemyHPManager::defBlink() {
    blinking = true;
    // Only the first icon is watched: the whole row fades together. The special combo may break
    // the whole defence while the row blinks; the blink then ends with the row.
    const auto fading = [&](bool out) {
        // The row is looked up again on every test, since its icons can change between frames.
        const Transform& row = DefPanel->transform();
        if (row.childCount() == 0) return false;
        const float alpha = iconColor(row.child(0)).a;
        return out ? alpha > 0.0f : alpha < 1.0f;
    };
    for (int cycle = 0; cycle < 3; ++cycle) {
        while (fading(true)) {
            // At 6 per second a full fade takes about a sixth of a second; a 0.02 s frame changes
            // alpha by 0.12, so 1 passes zero on the ninth step.
            fadeRow(DefPanel->transform(), -6.0f * time().deltaTime());
            co_await engine::nextFrame();
        }
        while (fading(false)) {
            fadeRow(DefPanel->transform(), 6.0f * time().deltaTime());
            co_await engine::nextFrame();
        }
    }
    // Also reached when the row empties midway: both loops then stop at once and the remaining
    // cycles pass without waiting, so later strikes can blink again.
    blinking = false;
}

void EnemyHPManager::reflect(engine::TypeBuilder<EnemyHPManager>& t) {
    t.field("HPPoints", &EnemyHPManager::HPPoints)
        .field("DefPoints", &EnemyHPManager::DefPoints)
        .field("HPPanel", &EnemyHPManager::HPPanel)
        .field("DefPanel", &EnemyHPManager::DefPanel)
        .field("hpPoint", &EnemyHPManager::hpPoint)
        .field("defPoint", &EnemyHPManager::defPoint)
        .field("a", &EnemyHPManager::a)
        .field("dontCreateHP", &EnemyHPManager::dontCreateHP)
        .field("blinking", &EnemyHPManager::blinking)
        .field("attacked", &EnemyHPManager::attacked)
        .field("startDef", &EnemyHPManager::startDef)
        .method("setHP", &EnemyHPManager::setHP)
        .method("setDef", &EnemyHPManager::setDef)
        .method("changeHP", &EnemyHPManager::changeHP)
        .method("changeDef", &EnemyHPManager::changeDef)
        .method("fillHP", &EnemyHPManager::fillHP)
        .method("clearHP", &EnemyHPManager::clearHP)
        .method("addHPToPanel", &EnemyHPManager::addHPToPanel)
        .method("addDefToPanel", &EnemyHPManager::addDefToPanel)
        .method("removeHPFromPanel", &EnemyHPManager::removeHPFromPanel)
        .method("removeDefFromPanel", &EnemyHPManager::removeDefFromPanel)
        .method("returnAttacked", &EnemyHPManager::returnAttacked)
        .method("damageDef", &EnemyHPManager::damageDef)
        .method("damageHP", &EnemyHPManager::damageHP)
        .sequence("defBlink", &EnemyHPManager::defBlink);
}

}  // namespace game
