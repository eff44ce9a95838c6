#include "engine/render/sprite_visibility.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tracked_set.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void SpriteVisibility::update(Engine& engine, const Rect* view) {
    const auto* tracked = engine.findService<TrackedSet<SpriteRenderer>>();
    if (!tracked) return;
    sprites_ = tracked->items();
    for (SpriteRenderer* sprite : sprites_) {
        // Switched off by an earlier callback, or on its way out: it has nothing more to say.
        if (!tracked->contains(sprite) || sprite->gameObject().isDestroying()) continue;
        const bool inView = view && sprite->sprite && sprite->worldBounds().overlaps(*view);
        if (inView == sprite->visible_) continue;
        sprite->visible_ = inView;
        GameObject& object = sprite->gameObject();
        // By index: a callback may add components, which moves the list.
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            Component& c = *object.components()[i];
            if (inView) Component::guarded(c, "onBecameVisible", [&] { c.onBecameVisible(); });
            else Component::guarded(c, "onBecameInvisible", [&] { c.onBecameInvisible(); });
        }
    }
    sprites_.clear();
}

}  // namespace engine
