#pragma once
// The witch's brain: like the melee brain it faces the player, walks to them inside its arena and
// attacks in reach, but it never locks its body (it falls as usual while standing) and needs an
// arena. Walking home it faces home; at home it watches the player.

#include "game/enemies/enemy_brain.h"

namespace game {

class Enemy_Witch : public EnemyBrain {
public:
    void update() override;

    static void reflect(engine::TypeBuilder<Enemy_Witch>& t) { reflectBrain(t); }
};

}  // namespace game
