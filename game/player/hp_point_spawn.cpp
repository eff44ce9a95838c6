/*
 * Does all its work in start: creates the pickups at one point, gives each its own random upward
 * and sideways push, and destroys itself.
 */
#include "game/player/hp_point_spawn.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"

namespace game {

void HPPointSpawn::start() {
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* pickup = engine().instantiate(kPickupPath, transform().position());
        if (!pickup) break;  // no template: already logged, and every further try would fail too
        engine::Ref<engine::Rigidbody2D> body = pickup->getComponent<engine::Rigidbody2D>();
        const float x = random().range(-3.0f, 3.0f);
        const float y = random().range(8.0f, 12.0f);
        body->setVelocity(body->velocity() + engine::Vec2{x, y});
    }
    // Also reached when amount is 0 or the template fails, so the spawner does not linger.
    engine().destroy(gameObject());
}

void HPPointSpawn::reflect(engine::TypeBuilder<HPPointSpawn>& t) { t.field("amount", &HPPointSpawn::amount); }

}  // namespace game
