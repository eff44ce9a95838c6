#pragma once
// The player's strike object (a "Prefabs/FX/Swings/Attack_<a>_<b>" template): its trigger area
// hurts the enemies it meets. Type 0 strikes take HP; other types break defence and add a hit
// effect and a shadow of the enemy sliding away in the strike's direction.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace game {

class PlayerAttacker : public engine::Component {
public:
    /// Scaled seconds the defence strike's hit effect stays.
    static constexpr float kEffectLifetime = 0.6f;

    std::uint8_t type = 0;      ///< 0: damages HP; otherwise damages defence points.
    bool followPlayer = false;  ///< The strike moves with the player every frame.

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    /// Every frame: this object takes the position of the object named "Player".
    engine::Sequence followPlayerEvent();
    /// A black copy of the sprite of obj's parent that slides 4 units in the strike's direction
    /// while fading out over half a second of scaled time, then is destroyed. The shadow runs
    /// its own fade (on its sprite, sequence "shadeEffect"), since it outlives the strike; this
    /// sequence only makes it.
    engine::Sequence shadeEffect(engine::Ref<engine::GameObject> obj);

    /// -1 when the third "_"-separated part of this strike's name holds an "L", else +1.
    float strikeDirection() const;

    static void reflect(engine::TypeBuilder<PlayerAttacker>& t);

private:
    /// The shadow's slide and fade; runs on the shadow's own sprite, so it ends with the shadow.
    static engine::Sequence fadeShadow(engine::Ref<engine::GameObject> shadow, float direction);
};

}  // namespace game
