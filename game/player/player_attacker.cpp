/*
 * Turns a strike's trigger contacts into damage. onTriggerEnter picks its targets by their health
 * component, and a defence strike then adds a hit effect and, through shadeEffect, a shadow that
 * fadeShadow moves and fades. The object's own name is data here: it selects the effect template
 * and gives the direction of the shadow, so renaming a strike template changes both.
 */
#include "game/player/player_attacker.h"

#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/bosses/boss2_hp_manager.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/player/player_cant_attack.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Sequence;
using engine::Vec3;

namespace {

/// A template's name without the suffix that copies get ("Attack_01_R(Clone)" -> "Attack_01_R").
std::string_view templateName(std::string_view name) { return name.substr(0, name.find('(')); }

/// The `index`-th "_"-separated part of `name`, or "" when it has fewer parts.
std::string_view part(std::string_view name, int index) {
    // Each pass cuts one part and its underscore: for "Attack_01_R" and index 2 this leaves
    // "01_R", then "R".
    for (int i = 0; i < index; ++i) {
        const auto cut = name.find('_');
        if (cut == std::string_view::npos) return {};
        name.remove_prefix(cut + 1);
    }
    return name.substr(0, name.find('_'));
}

}  // namespace

void PlayerAttacker::start() {
    if (followPlayer) startSequence(followPlayerEvent(), "followPlayerEvent");
}

Sequence PlayerAttacker::followPlayerEvent() {
    const Ref<GameObject> player = world().find("Player");
    while (true) {
        transform().setPosition(player->transform().position());
        co_await engine::nextFrame();
    }
}

float PlayerAttacker::strikeDirection() const {
    // The copy suffix is still on the name here, but "R(Clone)" holds only a lowercase l, so the
    // search does not take it for an "L". A name with fewer than three parts gives +1.
    return part(gameObject().name(), 2).find('L') != std::string_view::npos ? -1.0f : 1.0f;
}

void PlayerAttacker::onTriggerEnter(engine::Collider& other) {
    GameObject& target = other.gameObject();
    EnemyHPManager* health = target.getComponent<EnemyHPManager>();
    Boss2HPManager* boss2 = target.getComponent<Boss2HPManager>();
    // The marker's flag stops both kinds of strike before any damage or effect.
    if ((!health && !boss2) || PlayerCantAttack::instance) return;
    if (type == 0) {
        if (boss2) boss2->damageHP();
        else health->damageHP();
        return;
    }
    // Boss 2 has no defence to break.
    if (boss2) return;
    health->damageDef();
    // "Attack_01_R(Clone)" gives "Prefabs/FX/Swings/Attack_01_R_Effect"; with the suffix left in,
    // the path would not match the template's name.
    const std::string effect = "Prefabs/FX/Swings/" + std::string(templateName(gameObject().name())) + "_Effect";
    if (GameObject* fx = engine().instantiate(effect, transform().position())) engine().destroy(*fx, kEffectLifetime);
    startSequence(shadeEffect(target), "shadeEffect");
}

Sequence PlayerAttacker::shadeEffect(Ref<GameObject> obj) {
    // The hit area is a child of the enemy's body, which carries the sprite.
    const engine::Transform* parent = obj->transform().parent();
    const engine::Transform& body = parent ? *parent : obj->transform();
    const auto& source = *Ref<engine::SpriteRenderer>(body.gameObject().getComponent<engine::SpriteRenderer>());
    GameObject& shadow = world().createObject("Shade");
    shadow.transform().setPosition(body.position());
    shadow.transform().setLocalScale(body.localScale());
    auto& sprite = shadow.addComponent<engine::SpriteRenderer>();
    sprite.sprite = source.sprite;
    sprite.flipX = source.flipX;
    sprite.material = source.material;
    sprite.sortingLayer = source.sortingLayer;
    sprite.sortingOrder = source.sortingOrder;
    // The direction is worked out now and passed as a number, because the strike whose name holds
    // it may be gone before the fade ends.
    sprite.startSequence(fadeShadow(shadow, strikeDirection()), "shadeEffect");
    // Nothing above suspends; this statement makes the function a coroutine, so it can be handed
    // to startSequence.
    co_return;
}

Sequence PlayerAttacker::fadeShadow(Ref<GameObject> shadow, float direction) {
    const engine::Time& clock = shadow->engine().time();
    float timer = 1.0f;
    while (timer > 0.0f) {
        const float dt = clock.deltaTime();
        // One value is both clock and opacity: after 0.25 s it is 0.5 and the shadow has slid 2
        // units.
        timer -= 2.0f * dt;
        shadow->getComponent<engine::SpriteRenderer>()->color = engine::Color(0.0f, 0.0f, 0.0f, timer);
        shadow->transform().translate(Vec3(8.0f * dt * direction, 0.0f, 0.0f));
        co_await engine::nextFrame();
    }
    shadow->engine().destroy(*shadow);
}

void PlayerAttacker::reflect(engine::TypeBuilder<PlayerAttacker>& t) {
    t.field("type", &PlayerAttacker::type)
        .field("followPlayer", &PlayerAttacker::followPlayer)
        .sequence("followPlayerEvent", &PlayerAttacker::followPlayerEvent);
}

}  // namespace game
