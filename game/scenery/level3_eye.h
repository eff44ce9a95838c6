#pragma once
// One eye of the third level whose pupil follows the player: an iris of a random colour and size,
// aimed every frame (in real time, so also while the game is paused) no farther than 0.6 units
// from the eye's centre, with an occasional twitch.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class Level3Eye : public engine::Component {
public:
    /// How far the pupil may leave the eye's centre.
    static constexpr float kReach = 0.6f;
    /// The twitch's nudge along each axis.
    static constexpr float kTwitch = 0.1f;

    engine::Ref<engine::GameObject> pupil;  ///< A child of the eye, with a sprite.
    engine::Vec2 startPoint;                ///< The pupil's local place before its last twitch.
    float maxZFar = -5.0f;                  ///< Carried.
    engine::Vec2 prevPos;                   ///< Carried.

    /// Gives the pupil a random colour and size.
    void start() override;
    /// Starts "moving".
    void onEnable() override;
    /// Stops "moving" and the twitching it started.
    void onDisable() override;

    /// Finds "Player", starts "pupilTremor", then aims the pupil at the player every frame.
    engine::Sequence moving();
    /// Forever: nudges the pupil by the twitch, then waits 0.1 to 1 s.
    engine::Sequence pupilTremor();

    static void reflect(engine::TypeBuilder<Level3Eye>& t);

private:
    engine::Ref<engine::GameObject> player_;
};

}  // namespace game
