#pragma once
// An area's own looping ambience: the sound on this object fades in while the player is inside
// the trigger area and fades out (then stops) when the player leaves. Boss fights silence every
// area at once through StopAllSounds.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

namespace game {

class TerritorialSoundManager : public engine::Component {
public:
    float MaxVolume = 0.0f;                  ///< The volume at which the fade-in stops.
    float ShowingSpeed = 0.0f;               ///< Volume per second of both fades; 0 means 1.
    engine::Ref<engine::AudioSource> _AS;    ///< The source on this object, taken at start.
    bool IsRandomStartPlayPosition = false;  ///< Start the clip at a random position.

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// Fades this area's sound out if it is playing.
    void StopAllSounds();

    engine::Sequence StartSound();  ///< From volume 0 up to MaxVolume.
    engine::Sequence StopSound();   ///< Down to 0, then stops the source.

    static void reflect(engine::TypeBuilder<TerritorialSoundManager>& t);
};

}  // namespace game
