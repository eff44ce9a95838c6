#include "game/enemies/enemy_place.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/scenery/camera_movement.h"
#include "game/scenes/boss_place.h"

namespace game {

void EnemyPlace::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (bossType != 0) {
        // Every entry asks for the introduction, which the BossPlace stages only once; a number
        // without one starts nothing.
        engine::Ref<BossPlace>(gameObject().getComponent<BossPlace>())
            ->startSequence("bossShowing_" + std::to_string(bossType));
        return;
    }
    if (CameraMovement* camera = world().findObjectOfType<CameraMovement>()) camera->enemyTarget = target;
    hasPlayer = true;
}

void EnemyPlace::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Also for boss arenas, although entering one set neither.
    if (CameraMovement* camera = world().findObjectOfType<CameraMovement>()) camera->enemyTarget.reset();
    hasPlayer = false;
}

void EnemyPlace::reflect(engine::TypeBuilder<EnemyPlace>& t) {
    t.field("target", &EnemyPlace::target)
        .field("hasPlayer", &EnemyPlace::hasPlayer)
        .field("bossType", &EnemyPlace::bossType);
}

}  // namespace game
