/*
 * Switches on the first child when something tagged "Player" enters the trigger; entering again
 * only sets the same child active once more.
 */
#include "game/bosses/boss_4_silhuette.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

void Boss_4_Silhuette::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    const auto& children = transform().children();
    if (!children.empty()) children.front()->gameObject().setActive(true);
}

void Boss_4_Silhuette::reflect(engine::TypeBuilder<Boss_4_Silhuette>&) {}

}  // namespace game
