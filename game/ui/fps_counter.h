#pragma once
// A HUD text that shows the frames counted in the last second and the current frame rate.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class FPSCounter : public engine::Component {
public:
    void onEnable() override;
    /// Once a second of scaled time: "<frames counted>:<1 / frame delta>" into the HudText.
    engine::Sequence counter();

    static void reflect(engine::TypeBuilder<FPSCounter>& t);
};

}  // namespace game
