/*
 * Schedules the removal once, in start, so a later change of destroyTimer does not move it.
 */
#include "game/enemies/destroy_over_lifetime.h"

#include "engine/core/engine.h"

namespace game {

void DestroyOverLifetime::start() { engine().destroy(gameObject(), destroyTimer); }

void DestroyOverLifetime::reflect(engine::TypeBuilder<DestroyOverLifetime>& t) {
    t.field("destroyTimer", &DestroyOverLifetime::destroyTimer);
}

}  // namespace game
