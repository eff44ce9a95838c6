#pragma once
// A ground wave that bursts out of the earth: it rises 3 units over where it is placed, then
// slides along x dropping a hazard onto the ground under it every `frequency` seconds until
// `amount` are down (see HazardSpawner). Each drop plays "dirt" and fires the hazard's "Attack"
// animation; with IsReduceSize the hazards are drawn mirrored against `dir` at half of 3 units
// for the first and shrink linearly, the last at 0.5 x 3 / the starting amount.

#include "engine/reflect/registry.h"
#include "game/enemies/hazard_spawner.h"

namespace game {

class Attack_41 : public HazardSpawner {
public:
    /// How far over its placed height the spawner starts.
    static constexpr float kStartHeight = 3.0f;
    /// The full size of a shrinking wave's hazards.
    static constexpr float kFullScale = 3.0f;

    bool IsReduceSize = false;  ///< Later hazards are drawn smaller.

    /// Rises by kStartHeight and starts `spawn`.
    void start() override;

    static void reflect(engine::TypeBuilder<Attack_41>& t);

protected:
    void beforeDrop() override;
    void dropped(engine::GameObject& hazard, int startAmount) override;
};

}  // namespace game
