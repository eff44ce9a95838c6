#pragma once
// The archer's brain: it never walks. While its sprite is on screen and the player is in its arena
// it faces the player and, at random intervals, shoots ("Attack_0") or, with the player within
// kCloseRange, strikes close ("Attack_1"); the clips create the arrow or the strike through the
// object's Events. Off screen, or with the player elsewhere, it stands still and its attack timer
// waits. The sprite must be on the archer's own object: that is where the visibility news lands.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"
#include "game/enemies/enemy_data.h"

namespace game {

class Archer : public engine::Component {
public:
    /// Horizontal distance in world units at or under which the archer strikes instead of shooting.
    static constexpr float kCloseRange = 2.0f;

    engine::Ref<EnemyData> data;       ///< The EnemyData of this object, at start; its place is required.
    float attackSpeedLRMeelee = 0.0f;  ///< Bounds of the random pause after a close strike, seconds.
    float attackSpeedHRMeelee = 0.0f;
    bool isVisible = false;  ///< The archer's sprite is in a camera's view.
    bool attack = false;     ///< An attack clip runs (setAttackTrue .. setAttackFalse); the brain does not read it.

    void start() override;
    void update() override;
    void onBecameVisible() override { isVisible = true; }
    void onBecameInvisible() override { isVisible = false; }

    /// Animation events of the attack clips.
    void setAttackTrue() { attack = true; }
    void setAttackFalse() { attack = false; }

    static void reflect(engine::TypeBuilder<Archer>& t);
};

}  // namespace game
