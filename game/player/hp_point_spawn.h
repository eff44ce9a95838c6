#pragma once
// Throws a burst of HP-point pickups where it is created, then removes itself.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class HPPointSpawn : public engine::Component {
public:
    /// Resource path of the pickup template.
    static constexpr const char* kPickupPath = "Prefabs/Other/HPPoint";

    int amount = 0;  ///< Pickups thrown.

    void start() override;

    static void reflect(engine::TypeBuilder<HPPointSpawn>& t);
};

}  // namespace game
