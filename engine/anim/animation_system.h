#pragma once
// Advances every enabled animator once per frame, after Update and the sequences and before
// LateUpdate: by the frame's scaled delta (frozen at time scale 0), or the real one for animators
// on unscaled time. Add one per engine:
//
//     engine.addSystem(std::make_unique<engine::AnimationSystem>());

#include <vector>

#include "engine/core/object.h"
#include "engine/core/system.h"

namespace engine {

class Animator;

class AnimationSystem final : public System {
public:
    void animate(Engine& engine) override;

private:
    std::vector<Ref<Animator>> pass_;  ///< This frame's animators; kept to reuse its memory.
};

}  // namespace engine
