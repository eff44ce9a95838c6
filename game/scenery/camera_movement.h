#pragma once
// The level camera: after every frame it eases towards the player (or the midpoint between the
// player and an engaged enemy), zooms with their distance and with the player's running, offers
// shakes, starts the level music and chooses the level-start screen.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace game {

class CameraMovement : public engine::Component {
public:
    bool IsDontFollow = false;                     ///< A scripted scene drives the camera.
    engine::Ref<engine::GameObject> followTarget;  ///< Defaults to the object named "Player".
    engine::Ref<engine::GameObject> player;        ///< Taken from followTarget at start.
    float moveSpeed = 0.0f;                        ///< Easing rate per second; moveSpeed x delta >= 1 snaps.
    float camSize = 0.0f;                          ///< Zoom target (half-height, world units) before the run widening.
    float startCamSize = 0.0f;                     ///< The camera's size at start: the zoom with no enemy.
    engine::Vec3 targetPos;                        ///< Last follow target position.
    engine::Ref<engine::GameObject> enemyTarget;   ///< The engaged enemy; empty when none.
    engine::Vec3 lerpTo;                           ///< Where a smooth shake pushes towards.
    float minOffsetCamSize = 0.0f;                 ///< Zoom bounds while an enemy is engaged.
    float maxOffsetCamSize = 0.0f;
    engine::Vec2 power;    ///< Offset of the running smooth shake, world units.
    bool shaking = false;  ///< During the 0.1 s push of a smooth shake.

    void start() override;
    void lateUpdate() override;

    /// Plays the audio source of child 0 of "Songs" (the level music).
    void StartMusic();
    void setEnemy(engine::Ref<engine::GameObject> enemy);
    /// The player's (x, y), or the midpoint between the player and enemyTarget.
    engine::Vec2 getCenterPoint() const;
    /// Starts shakeEvent(power, smooth) on this camera.
    void shake(engine::Vec2 power, bool smooth);
    /// Smooth: eases towards its own position + power for 0.1 scaled seconds. Otherwise: jumps by
    /// power at once. Following pulls the camera back afterwards.
    engine::Sequence shakeEvent(engine::Vec2 power, bool smooth);

    static void reflect(engine::TypeBuilder<CameraMovement>& t);
};

}  // namespace game
