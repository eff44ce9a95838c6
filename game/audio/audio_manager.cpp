/*
 * Turns a sound name into a playing one-shot. Once the pause and settings checks pass, the scene's
 * manager is found, the catalogue picks a field, entry, volume and pitch, and the clip held in
 * that field plays on a new child object. Two tables tie field names to members, and both the
 * lookups and the reflection run off them, so content and catalogue meet on the same strings. A
 * name that resolves to no clip ends in a log line, and the caller carries on.
 */
#include "game/audio/audio_manager.h"

#include <array>
#include <string>

#include "engine/audio/audio_codecs.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/audio/sound_catalogue.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::ClipPtr;

engine::Ref<AudioManager> AudioManager::AM;

namespace {

// Shared by three cases: no manager in the scene, no clip for the name, and an echo whose clip is
// unset.
constexpr std::string_view kNoClip = "AUDIOCLIP IS NULL";

// Pairs a field's name with a pointer to the member, so one row serves both the lookup by name and
// the registration for content.
struct ListField {
    std::string_view name;
    std::vector<ClipPtr> AudioManager::*member;
};
struct SingleField {
    std::string_view name;
    ClipPtr AudioManager::*member;
};

// The catalogue names these fields; content sets them under the same names.
constexpr std::array kLists{
    ListField{"Footsteps", &AudioManager::Footsteps},     ListField{"PlayerSwings", &AudioManager::PlayerSwings},
    ListField{"Magics", &AudioManager::Magics},           ListField{"Glides", &AudioManager::Glides},
    ListField{"DeathSnares", &AudioManager::DeathSnares}, ListField{"Dirts", &AudioManager::Dirts},
    ListField{"Stamps", &AudioManager::Stamps},           ListField{"Crow", &AudioManager::Crow},
    ListField{"Transitions", &AudioManager::Transitions}, ListField{"Thunders", &AudioManager::Thunders},
};

// These are field names, not sound names: the sound "boss5Knees" is found here as "Knees". A clip
// field without a row can neither be set through reflect nor be reached by the catalogue.
constexpr std::array kSingles{
    SingleField{"PlayerAttacked", &AudioManager::PlayerAttacked},
    SingleField{"EnemyAttacked", &AudioManager::EnemyAttacked},
    SingleField{"PlaceInSheath", &AudioManager::PlaceInSheath},
    SingleField{"PlayerDeath", &AudioManager::PlayerDeath},
    SingleField{"HPPoint", &AudioManager::HPPoint},
    SingleField{"SmallBoss2Attck", &AudioManager::SmallBoss2Attck},
    SingleField{"Boss2Falling", &AudioManager::Boss2Falling},
    SingleField{"Boss2Clap", &AudioManager::Boss2Clap},
    SingleField{"Laser", &AudioManager::Laser},
    SingleField{"Boss2Fire", &AudioManager::Boss2Fire},
    SingleField{"Boss5CutsceneFalling", &AudioManager::Boss5CutsceneFalling},
    SingleField{"Stamp0", &AudioManager::Stamp0},
    SingleField{"Boss4Start", &AudioManager::Boss4Start},
    SingleField{"PlayerDeathBoss4Cutscene", &AudioManager::PlayerDeathBoss4Cutscene},
    SingleField{"Boss5PunchCutscene", &AudioManager::Boss5PunchCutscene},
    SingleField{"Wind", &AudioManager::Wind},
    SingleField{"Boss5Death", &AudioManager::Boss5Death},
    SingleField{"Knees", &AudioManager::Knees},
    SingleField{"Boss5Fall", &AudioManager::Boss5Fall},
    SingleField{"CrowWings", &AudioManager::CrowWings},
    SingleField{"StartTom", &AudioManager::StartTom},
    SingleField{"Rewind", &AudioManager::Rewind},
    SingleField{"AttackWave", &AudioManager::AttackWave},
    SingleField{"Click", &AudioManager::Click},
};

/// The scene's manager: AM while it belongs to `engine`'s world, else found again (a new scene,
/// or a reference left from another engine).
AudioManager* managerOf(engine::Engine& engine) {
    AudioManager* am = AudioManager::AM.get();
    // The static outlives a scene, so a live reference may still belong to another engine; playing
    // through it would create the sound in the wrong world.
    if (!am || &am->engine() != &engine) {
        am = engine.world().findObjectOfType<AudioManager>();
        // A failed search is stored too, which leaves the reference empty and makes the next sound
        // search again.
        AudioManager::AM = am;
    }
    return am;
}

}  // namespace

// Returns the address of this manager's own member, so the pointer is good only as long as the
// manager is.
const std::vector<ClipPtr>* AudioManager::list(std::string_view field) const {
    for (const auto& f : kLists)
        if (f.name == field) return &(this->*f.member);
    return nullptr;
}

const ClipPtr* AudioManager::single(std::string_view field) const {
    for (const auto& f : kSingles)
        if (f.name == field) return &(this->*f.member);
    return nullptr;
}

void AudioManager::SpawnSound(engine::Engine& engine, std::string_view name) {
    // Pausing is the one difference between the two entry points; the "Sound" setting is checked
    // in the shared path below.
    if (UIManager::IsPaused) return;
    SpawnInterfaceSound(engine, name);
}

void AudioManager::SpawnInterfaceSound(engine::Engine& engine, std::string_view name) {
    if (engine.settings().getInt("Sound") == 1) return;
    AudioManager* am = managerOf(engine);
    if (!am) {
        engine::log::info(kNoClip);
        return;
    }
    // The catalogue knows no scene, so it asks through this callback how many clips a list really
    // has; an unknown field counts as empty.
    const auto length = [am](std::string_view field) {
        const auto* clips = am->list(field);
        return clips ? static_cast<int>(clips->size()) : 0;
    };
    const auto choice = chooseSound(name, engine.random(), length);
    // Has to come before the clip lookup: an echo keeps index -1 and would otherwise play as a
    // plain single clip, once and at full volume.
    if (choice && choice->punchEcho) {
        am->startSequence(am->PunchEcho(), "PunchEcho");
        return;
    }
    ClipPtr clip;
    // An index of 0 or more means a list entry, and -1 a single clip. With "glide" the index is 1,
    // so Glides needs two clips for it to sound.
    if (choice && choice->index >= 0) {
        // A list shorter than the catalogue expects is a scene fault: that sound stays silent.
        const auto* clips = am->list(choice->field);
        if (clips && choice->index < static_cast<int>(clips->size()))
            clip = (*clips)[static_cast<std::size_t>(choice->index)];
    } else if (choice) {
        if (const ClipPtr* c = am->single(choice->field)) clip = *c;
    }
    // Unknown names, unset clips and lists that are too short all arrive here with an empty clip.
    // Past this point choice is known to hold a value, since a clip is only taken from one.
    if (!clip) {
        engine::log::info(kNoClip);
        return;
    }
    engine::AudioSource& source = am->playOnChild(name, clip, choice->volume, choice->pitch);
    // Only the playing position moves; the object's lifetime stays the full clip length. A 10
    // second clip started at 3 seconds plays for 7, and its object goes after 10.
    if (choice->randomStart) source.setTime(engine.random().range(0.0f, static_cast<float>(clip->length())));
}

engine::AudioSource& AudioManager::playOnChild(std::string_view name, const ClipPtr& clip, float volume, float pitch) {
    engine::GameObject& go = world().createObject(std::string(name), &transform());
    auto& source = go.addComponent<engine::AudioSource>();
    // Keeps the explicit play() below as the only start, after clip, volume and pitch are in
    // place.
    source.playOnAwake = false;
    source.clip = clip;
    source.loop = false;
    source.volume = volume;
    source.pitch = pitch;
    source.play();
    // The clip's nominal length, whatever the pitch: a slowed sound is cut there.
    engine().destroy(go, static_cast<float>(clip->length()));
    return source;
}

engine::Sequence AudioManager::PunchEcho() {
    for (int i = 0; i < 3; ++i) {
        if (!Boss5PunchCutscene) {
            engine::log::info(kNoClip);
            co_return;
        }
        // The volume falls with i: 3 - 0, 3 - 1 and 3 - 2 tenths give 0.3, 0.2 and 0.1. The clip
        // is checked again before each punch because the sequence sleeps in between.
        playOnChild("boss5PunchCutscene", Boss5PunchCutscene, static_cast<float>(3 - i) * 0.1f, 1.0f);
        co_await engine::seconds(0.6f);
    }
}

void AudioManager::reflect(engine::TypeBuilder<AudioManager>& t) {
    for (const auto& f : kLists) t.field(std::string(f.name), f.member);
    for (const auto& f : kSingles) t.field(std::string(f.name), f.member);
    t.sequence("PunchEcho", &AudioManager::PunchEcho);
}

}  // namespace game
