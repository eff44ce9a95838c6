#pragma once
// The melee brain, also the fighting brain of most bosses: faces the player, walks to them while
// they are in its arena (or always, without an arena) and farther than kReach, stands locked in
// place and attacks at random intervals when closer, and walks home when the player has left.

#include "game/enemies/enemy_brain.h"

namespace game {

class Enemy_0 : public EnemyBrain {
public:
    void update() override;

    static void reflect(engine::TypeBuilder<Enemy_0>& t) { reflectBrain(t); }
};

}  // namespace game
