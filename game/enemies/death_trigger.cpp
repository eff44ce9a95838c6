/*
 * Sorts whatever enters by tag: a player starts the death screen, an enemy is destroyed directly
 * without EnemyHPManager's death steps, others are ignored.
 */
#include "game/enemies/death_trigger.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/ui/ui_manager.h"

namespace game {

void DeathTrigger::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (go.compareTag("Player")) engine::Ref<UIManager>(world().findObjectOfType<UIManager>())->StartDeathScreen();
    else if (go.compareTag("Enemy")) engine().destroy(go);
}

}  // namespace game
