/*
 * Runs the playback state and clock of a source. Enabling adds it to the shared TrackedSet and
 * disabling removes it; advance() then moves the clock while it plays, and cue_ changes when
 * play() or setTime() sets a position, so that a follower knows to seek.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_codecs.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tracked_set.h"

namespace engine {

namespace {
// As the scheduler's timed waits: n frames of delta reach a length of n deltas despite rounding.
constexpr double kEndTolerance = 1e-6;
}  // namespace

void AudioSource::play() {
    if (!clip) {
        log::once("audio-no-clip:" + gameObject().path(), log::Level::Warning,
                  "AudioSource on '" + gameObject().path() + "' has no clip to play");
        return;
    }
    // Tested before the flags change: a playing source restarts, while one paused at 1.5 s goes on
    // from there.
    if (isPlaying()) time_ = 0.0;
    playing_ = true;
    paused_ = false;
    ++cue_;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

void AudioSource::setTime(float seconds) {
    // Without a clip the length is 0, which pins the clock to 0.
    const double length = clip ? clip->length() : 0.0;
    time_ = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, length);
    ++cue_;
}

float AudioSource::effectiveVolume() const { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

float AudioSource::effectivePitch() const {
    // NaN needs its own case, because clamp would hand it back unchanged.
    return std::isnan(pitch) ? kMinPitch : std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::advance(double realSeconds) {
    if (!isPlaying()) return;
    const double length = clip ? clip->length() : 0.0;
    // Written as a negation so that NaN is caught along with negative steps.
    if (!(realSeconds > 0.0)) realSeconds = 0.0;
    time_ += realSeconds * effectivePitch();
    if (time_ + kEndTolerance < length) return;
    if (loop && length > 0.0) {
        // Keeps the overshoot: 2.5 s in a 2 s loop goes on at 0.5 s.
        time_ = std::fmod(time_, length);
        // A clock at 1.9999995 of 2 s counts as ended, yet fmod leaves it there; it is moved to 0
        // so it does not end twice.
        if (time_ + kEndTolerance >= length) time_ = 0.0;
    } else {
        stop();
    }
}

void AudioSource::onEnable() {
    engine().service<TrackedSet<AudioSource>>().add(this);
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // Also rewinds, so playing at the next enable starts from 0.
    stop();
    engine().service<TrackedSet<AudioSource>>().remove(this);
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("pause", &AudioSource::pause)
        .method("unPause", &AudioSource::unPause)
        .method("setTime", &AudioSource::setTime);
}

}  // namespace engine
