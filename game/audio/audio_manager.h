#pragma once
// The scene's sound catalogue: the clips, set per scene, and SpawnSound, which plays a one-shot
// sound by name on a fresh child object that removes itself when the clip ends.

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace engine {
class Engine;
}

namespace game {

class AudioManager : public engine::Component {
public:
    /// The scene's manager, found again on demand after a load (or when it is gone).
    static engine::Ref<AudioManager> AM;

    std::vector<engine::ClipPtr> Footsteps, PlayerSwings, Magics, Glides, DeathSnares, Dirts, Stamps, Crow, Transitions,
        Thunders;
    engine::ClipPtr PlayerAttacked, EnemyAttacked, PlaceInSheath, PlayerDeath, HPPoint, SmallBoss2Attck, Boss2Falling,
        Boss2Clap, Laser, Boss2Fire, Boss5CutsceneFalling, Stamp0, Boss4Start, PlayerDeathBoss4Cutscene,
        Boss5PunchCutscene, Wind, Boss5Death, Knees, Boss5Fall, CrowWings, StartTom, Rewind, AttackWave, Click;

    /// Plays the sound `name` once in `engine`'s scene, unless the settings key "Sound" is 1 or
    /// UIManager::IsPaused. Logs "AUDIOCLIP IS NULL" when the name selects no clip.
    static void SpawnSound(engine::Engine& engine, std::string_view name);
    /// SpawnSound for the sounds of the screens that pause the game (a button's click on the pause
    /// panel): played while UIManager::IsPaused too, and still never while "Sound" is 1.
    static void SpawnInterfaceSound(engine::Engine& engine, std::string_view name);

    /// Three punches of Boss5PunchCutscene, 0.6 scaled seconds apart, at volumes 0.3, 0.2, 0.1.
    engine::Sequence PunchEcho();

    /// The clip list or single clip of the catalogue's field name; nullptr for another name.
    const std::vector<engine::ClipPtr>* list(std::string_view field) const;
    const engine::ClipPtr* single(std::string_view field) const;

    static void reflect(engine::TypeBuilder<AudioManager>& t);

private:
    /// A child object named `name` playing `clip` once, destroyed after the clip's length.
    engine::AudioSource& playOnChild(std::string_view name, const engine::ClipPtr& clip, float volume, float pitch);
};

}  // namespace game
