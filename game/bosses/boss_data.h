#pragma once
// A boss's stage director: each defeat reported by the boss's health (or the scene start, for a
// health component in boss mode) starts the stage event "stageEvent_<type><curStage>" and moves on
// to the next stage. A stage event is a sequence of this type; while one runs (started), further
// defeats are ignored.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace game {

class BossData : public engine::Component {
public:
    engine::Ref<engine::GameObject> BossAnims;           ///< Boss 1: holder of the phase-change overlay.
    engine::Ref<engine::GameObject> eventObject;         ///< Boss 1 and 4: shown or hidden by their stage events.
    std::vector<engine::Ref<engine::GameObject>> other;  ///< Per-boss props of the stage events, by index.
    std::uint8_t type = 0;                               ///< The boss number, 0 to 5.
    int curStage = 0;                                    ///< The next stage.
    bool started = false;                                ///< A stage event runs.
    bool pressed = false;                                ///< The quick-time input was given.

    /// Starts the stage event of this boss and stage unless one runs; a stage without an event
    /// starts nothing but is used up all the same. Returns at once.
    void callStageTransition();
    /// The quick-time input was given.
    void setPress();

    static void reflect(engine::TypeBuilder<BossData>& t);
};

}  // namespace game
