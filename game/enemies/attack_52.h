#pragma once
// A ground wave of plain hazards: from where it is placed it slides along x and drops a hazard
// onto the ground under it every `frequency` seconds until `amount` are down, then goes (see
// HazardSpawner). Its hazards play their own animation and carry their own damage tag.

#include "engine/reflect/registry.h"
#include "game/enemies/hazard_spawner.h"

namespace game {

class Attack_52 : public HazardSpawner {
public:
    /// Starts `spawn`.
    void start() override;

    static void reflect(engine::TypeBuilder<Attack_52>& t);
};

}  // namespace game
