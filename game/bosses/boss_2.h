#pragma once
// Boss 2's brain, the bog colossus. Between attacks it drifts toward the player (sinking as it
// moves right, rising as it moves left) and bobs, follows the player with its eyes while near and
// turns its face away from the middle when far. Its timer picks one of its attacks: the claw
// sweep and the geysers are its animators' "Attack_0" and "Attack_1", whose clips end them through
// Boss_2Events; the sway slam (Attack2Event) is played in code and rains stones from its rig. The
// introduction enables it, its defeat scene disables it.

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class EnemyData;

class Boss_2 : public engine::Component {
public:
    /// The slam rocks to a quaternion z of 0.08 either way (about 9.2 degrees).
    static constexpr float kSwayLimit = 0.08f;
    /// Degrees per second of the rocking.
    static constexpr float kSwaySpeed = 30.0f;
    /// Smoke turns against the sway by the angle over this.
    static constexpr float kSmokeDivisor = 10.0f;
    /// Fallen stones are cleared after this many scaled seconds.
    static constexpr float kStoneLifetime = 6.0f;
    /// Scaled seconds between two falling stones.
    static constexpr float kStoneInterval = 0.4f;
    /// Within this many units it stops drifting.
    static constexpr float kHoldDistance = 4.0f;
    /// Within this many units its eyes follow the player; beyond it the face turns.
    static constexpr float kEyeDistance = 10.0f;

    engine::Ref<engine::GameObject> player;  ///< The object named "Player", at start.
    engine::Ref<engine::GameObject> eyes;    ///< Slid sideways (local x) to follow the player.
    engine::Ref<EnemyData> data;             ///< Its own EnemyData (speed, attack timing), at start.
    engine::Ref<engine::Animator> HeadAnim;  ///< Float "FaceID", triggers "Attack_<n>".
    engine::Ref<engine::Animator> BodyAnim;  ///< Triggers "Attack_<n>".
    engine::Ref<engine::GameObject> Stones;  ///< Child 0: the two markers; child 1: stone templates.
    engine::Ref<engine::GameObject> Smoke;   ///< Turned against the sway during the slam.
    float sinTimer = 0.0f;                   ///< Phase of the bobbing.
    int currentAttack = 0;                   ///< 0 when free; attack n + 1 while it plays.

    void start() override;
    void update() override;

    /// Sets the trigger property + value ("Attack_" + "1") on both animators.
    void setAnimators(std::string property, std::string value);
    /// The attack is over: free to drift and choose again.
    void SetAttackFalse();
    /// The sway slam: four impacts that shake the screen while stones fall.
    engine::Sequence Attack2Event();
    /// Five to nine stones from the rig's templates, dropped between its markers 0.4 s apart.
    engine::Sequence spawnStones();

    static void reflect(engine::TypeBuilder<Boss_2>& t);

private:
    /// The eyes' local x = 0.03 x the player's offset (d).
    void eyeStep(float d);
    /// One frame of the slam's rocking, by `direction` (+1 or -1).
    void swayStep(float& angle, float direction);
    /// "smallBoss2Attack" and a camera jolt.
    void impact();
    /// A copy of one of the rig's stones (an object of the scene), or nullptr when it cannot be made.
    engine::GameObject* copyObject(const engine::GameObject& original, engine::Vec3 position, float rotation);
    void missing(const char* where, const std::string& what) const;
};

/// Jolts the main camera by a random offset within `reach` on each axis (no easing).
void joltCamera(const engine::Component& by, float reach);

}  // namespace game
