#pragma once
// The receiver of boss 2's animation events: its clips end their attack (SetAttackFalse), place the
// claw sweep's strike at attackPlace (createSwing), raise the row of geysers one after another
// (StartGaysers) and play their sounds. It sits on each animated part whose clips call it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class Boss_2;

class Boss_2Events : public engine::Component {
public:
    /// Scaled seconds between two geysers.
    static constexpr float kGeyserInterval = 0.2f;

    engine::Ref<engine::GameObject> Gaysers;      ///< Its children are the geysers, in eruption order.
    engine::Ref<engine::GameObject> attackPlace;  ///< Where strikes are placed.
    engine::Ref<Boss_2> main;                     ///< The boss's brain.

    // Animation events.
    void SetAttackFalse();
    /// Places "Prefabs/FX/Swings/Attack_" + id at attackPlace, unturned, for its animation's length.
    void createSwing(std::string id);
    /// Each geyser in turn: "dirt", a small camera jolt and its "Attack" trigger, 0.2 s apart.
    engine::Sequence StartGaysers();
    void SpawnSound(std::string value);

    static void reflect(engine::TypeBuilder<Boss_2Events>& t);
};

}  // namespace game
