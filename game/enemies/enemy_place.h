#pragma once
// An arena: a trigger area that knows whether the player is inside and which enemy it holds, and
// tells the camera to frame that enemy. A boss arena starts the boss's introduction instead.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace game {

class EnemyPlace : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  ///< The enemy bound here (written by its EnemyData).
    bool hasPlayer = false;                  ///< The player is inside (ordinary arenas).
    std::uint8_t bossType = 0;               ///< N > 0: entering starts "bossShowing_N" on the BossPlace.

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<EnemyPlace>& t);
};

}  // namespace game
