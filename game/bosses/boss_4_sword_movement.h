#pragma once
// One of boss 4's spectral swords. It hangs still, its box collider off, until the spawner calls
// StartMovement: then its collider comes on and it flies along minus its local up axis (the way
// it was last aimed) at `objMovementSpeed` until `objMovementTimer` runs out. On the player it
// stops, its collider goes off, the hit burst shows for a second and it plays "Death", whose
// clip ends with the Destroy event. It hurts nobody itself: the player's hurt area reads its tag.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace engine {
class Collider;
}

namespace game {

class Boss_4_Sword_Movement : public engine::Component {
public:
    /// How long the burst of a hit stays.
    static constexpr float kBurstTime = 1.0f;

    float objMovementTimer = 0.0f;  ///< Seconds of flight after the launch.
    float objMovementSpeed = 0.0f;  ///< World units per second.
    bool IsStarted = false;         ///< Launched.

    /// Starts `Movement`.
    void StartMovement();
    /// Switches the collider on and flies until the lifetime runs out.
    engine::Sequence Movement();
    /// Animation event at the end of "Death": removes the sword.
    void Destroy();

    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<Boss_4_Sword_Movement>& t);

private:
    void setColliderEnabled(bool on);
};

}  // namespace game
