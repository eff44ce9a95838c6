#pragma once
// Tells objects when their sprites come into or go out of the camera's view, after LateUpdate:
// onBecameVisible / onBecameInvisible on every component of the sprite's object (enabled or not,
// as the news is about the object).
//
// A sprite that is enabled (or created) inside the view reports visible once at the next check.
// A sprite that is disabled, deactivated or destroyed reports nothing further, not even that it
// left the view; enabled again, it starts over. Without a camera nothing is in view, so visible
// sprites report invisible. An object with several sprites hears from each of them.

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Engine;
class SpriteRenderer;

class SpriteVisibility {
public:
    /// Checks every enabled sprite against `view` (world units), or against nothing when null.
    void update(Engine& engine, const Rect* view);

private:
    std::vector<SpriteRenderer*> sprites_;  ///< This check's copy: callbacks may switch sprites.
};

}  // namespace engine
