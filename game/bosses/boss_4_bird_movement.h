#pragma once
// One of boss 4's storm-crows: it flies straight along minus its local right axis (the spawner
// turns it away from the player) at `objMovementSpeed`, and is gone when `objMovementTimer` runs
// out. On the player it shows the hit burst, which it leaves to remove itself, and is gone. It
// hurts nobody itself: the player's hurt area reads the crow's tag. Its drawing faces local -x;
// a crow turned to fly rightward mirrors itself top to bottom so that it is not upside down.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"

namespace engine {
class Collider;
class Engine;
class GameObject;
}  // namespace engine

namespace game {

namespace boss4 {
/// Resource path of the burst both of boss 4's projectiles show on the player.
inline constexpr const char* kHitBurst = "Prefabs/FX/Effects/HPPointDeath";
/// Degrees about z of the line from `from` to `to`.
float degreesToward(engine::Vec3 from, engine::Vec3 to);
/// Moves `object` by minus `axis` (made unit length) times `distance`.
void moveAgainst(engine::GameObject& object, engine::Vec2 axis, float distance);
/// The hit burst at `at`, or nullptr when its template is missing. It faces the camera as it is.
engine::GameObject* showHitBurst(engine::Engine& engine, engine::Vec3 at);
}  // namespace boss4

class Boss_4_Bird_Movement : public engine::Component {
public:
    float objMovementTimer = 0.0f;  ///< Seconds of flight left.
    float objMovementSpeed = 0.0f;  ///< World units per second.

    /// Rights a crow flying rightward.
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<Boss_4_Bird_Movement>& t);
};

}  // namespace game
