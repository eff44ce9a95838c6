#pragma once
// An ambient raven: perched, it pecks every 1 to 5 seconds (the first peck on its first frame);
// the player coming into its area makes it caw and fly off up and away with a slight wobble,
// once, and it is gone 10 seconds after take-off. Occlusion switches the component off away from
// the camera: while off it neither pecks nor flies on, and it does not hear the player either
// (trigger news reaches enabled components only), so a player already inside when it is
// switched on again does not startle it until they come in anew.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"

namespace engine {
class Collider;
}

namespace game {

class Raven : public engine::Component {
public:
    static constexpr float kLiftOff = 0.28f;  ///< Seconds of the take-off clip before it moves.
    static constexpr float kFlight = 10.0f;   ///< Seconds from take-off to removal.
    static constexpr float kClimb = 40.0f;    ///< How far above its perch it flies.
    static constexpr float kDrift = 10.0f;    ///< Its target lies at most this far to either side.

    bool flying = false;  ///< It has taken off; it never perches again.
    float timer = 0.0f;   ///< Perched: seconds to the next peck. Flying: seconds since take-off.
    int mult = 0;         ///< Divisor of the sideways wobble, drawn at take-off in [100, 200).
    engine::Vec2 target;  ///< Where it flies to.

    /// Faces left or right at random.
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<Raven>& t);

private:
    /// Sets the x scale to exactly `sign` (+1 or -1), keeping the y scale.
    void face(float sign);
};

}  // namespace game
