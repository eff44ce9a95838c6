#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/tracked_set.h"

namespace engine {

void AnimationSystem::animate(Engine& engine) {
    const float scaled = engine.time().deltaTime();
    const float unscaled = std::min(engine.time().unscaledDeltaTime(), Time::kMaximumDelta);
    if (scaled <= 0.0f && unscaled <= 0.0f) return;
    // By reference, from a copy: events may create, destroy or switch off animators meanwhile.
    auto* set = engine.findService<TrackedSet<Animator>>();
    if (!set) return;
    pass_.assign(set->items().begin(), set->items().end());
    for (const Ref<Animator>& ref : pass_) {
        Animator* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        const float dt = a->unscaledTime ? unscaled : scaled;
        if (dt <= 0.0f) continue;  // a frozen clock: no time passes, no transition is taken
        Component::guarded(*a, "animate", [&] { a->advance(dt); });
    }
    pass_.clear();
}

}  // namespace engine
