#include "game/audio/territorial_sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/reflect/field_checks.h"

namespace game {

namespace {

/// Only the player's own object counts, and only while sound effects are on.
bool counts(const engine::Component& area, const engine::Collider& other) {
    return other.gameObject().name() == "Player" && area.engine().settings().getInt("Sound") != 1;
}

}  // namespace

void TerritorialSoundManager::start() {
    _AS = gameObject().getComponent<engine::AudioSource>();
    if (ShowingSpeed == 0.0f) ShowingSpeed = 1.0f;
}

void TerritorialSoundManager::onTriggerEnter(engine::Collider& other) {
    if (!counts(*this, other)) return;
    // A fade-in and a fade-out never run together.
    stopAllSequences();
    startSequence("StartSound");
}

void TerritorialSoundManager::onTriggerExit(engine::Collider& other) {
    if (!counts(*this, other)) return;
    stopAllSequences();
    startSequence("StopSound");
}

void TerritorialSoundManager::StopAllSounds() {
    if (!_AS->isPlaying()) return;
    stopAllSequences();
    startSequence("StopSound");
}

engine::Sequence TerritorialSoundManager::StartSound() {
    engine::Ref<engine::AudioSource> source = _AS;
    source->volume = 0.0f;
    // From the start of the clip again, also when it was still fading out.
    source->stop();
    source->play();
    if (IsRandomStartPlayPosition && source->clip)
        source->setTime(random().range(0.0f, static_cast<float>(source->clip->length())));
    while (source->volume < MaxVolume) {
        source->volume += time().deltaTime() * ShowingSpeed;
        co_await engine::nextFrame();
    }
}

engine::Sequence TerritorialSoundManager::StopSound() {
    engine::Ref<engine::AudioSource> source = _AS;
    while (source->volume > 0.0f) {
        source->volume -= time().deltaTime() * ShowingSpeed;
        co_await engine::nextFrame();
    }
    source->stop();
}

void TerritorialSoundManager::reflect(engine::TypeBuilder<TerritorialSoundManager>& t) {
    // A negative speed would fade the wrong way for ever: the sound would never reach its volume,
    // and leaving would never stop it.
    t.fieldWith<engine::NonNegativeFloat>("MaxVolume", &TerritorialSoundManager::MaxVolume)
        .fieldWith<engine::NonNegativeFloat>("ShowingSpeed", &TerritorialSoundManager::ShowingSpeed)
        .field("IsRandomStartPlayPosition", &TerritorialSoundManager::IsRandomStartPlayPosition)
        .method("StopAllSounds", &TerritorialSoundManager::StopAllSounds)
        .sequence("StartSound", &TerritorialSoundManager::StartSound)
        .sequence("StopSound", &TerritorialSoundManager::StopSound);
}

}  // namespace game
