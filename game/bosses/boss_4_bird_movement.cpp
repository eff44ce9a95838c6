#include "game/bosses/boss_4_bird_movement.h"

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace game {

namespace boss4 {

float degreesToward(engine::Vec3 from, engine::Vec3 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0f / std::numbers::pi_v<float>;
}

void moveAgainst(engine::GameObject& object, engine::Vec2 axis, float distance) {
    const float length = axis.length();
    if (length <= 0.0f) return;
    const float k = distance / length;
    object.transform().translate(engine::Vec3(-axis.x * k, -axis.y * k, 0.0f));
}

engine::GameObject* showHitBurst(engine::Engine& engine, engine::Vec3 at) { return engine.instantiate(kHitBurst, at); }

}  // namespace boss4

void Boss_4_Bird_Movement::start() {
    // Turned past a quarter, its local up points down: mirroring y keeps its flight, only the
    // drawing changes.
    if (transform().right().x >= 0.0f) return;
    const engine::Vec3 scale = transform().localScale();
    transform().setLocalScale(engine::Vec3(scale.x, -std::abs(scale.y), scale.z));
}

void Boss_4_Bird_Movement::update() {
    const float dt = time().deltaTime();
    objMovementTimer -= dt;
    // Gone at the end of this frame; it still moves in it.
    if (objMovementTimer < 0.0f) engine().destroy(gameObject());
    boss4::moveAgainst(gameObject(), transform().right(), objMovementSpeed * dt);
}

void Boss_4_Bird_Movement::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The burst removes itself; the crow does not wait for it.
    boss4::showHitBurst(engine(), transform().position());
    engine().destroy(gameObject());
}

void Boss_4_Bird_Movement::reflect(engine::TypeBuilder<Boss_4_Bird_Movement>& t) {
    t.field("objMovementTimer", &Boss_4_Bird_Movement::objMovementTimer)
        .field("objMovementSpeed", &Boss_4_Bird_Movement::objMovementSpeed);
}

}  // namespace game
