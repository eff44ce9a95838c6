#pragma once
// The boss arena's staging of the boss introductions ("bossShowing_N", started by name by the
// arena's EnemyPlace). The introductions themselves are not written yet, so for now every such
// name starts nothing; the fields are here so that scenes can already set them.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace game {

class BossPlace : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> blockers;  ///< The arena's barriers, shown when the fight opens.
    bool IsRocksDown = false;                               ///< The falling body of boss 2's introduction has landed.

    static void reflect(engine::TypeBuilder<BossPlace>& t);
};

}  // namespace game
