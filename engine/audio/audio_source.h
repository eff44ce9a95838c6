#pragma once
// Plays a clip: the music of a level, a footstep, a sword swing.
//
// Each source keeps its own clock of playback, which the AudioSystem moves on once per frame by
// the frame's real (unscaled) delta times the pitch. time(), isPlaying() and the end of a clip
// all read that clock and never the sound device, so that headless runs and tests are exact and
// a run without any sound device behaves the same as one with it; the OpenAL source follows the
// clock. The time scale does not slow sounds down: a pause menu that freezes the game still
// plays its music and clicks (the game mutes through its own sound and music switches).

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace engine {

class AudioSource : public Component {
public:
    static constexpr float kMinPitch = 0.01f;  ///< What a pitch of 0 or below plays at.
    static constexpr float kMaxPitch = 10.0f;

    ClipPtr clip;         ///< Nothing plays while empty.
    float volume = 1.0f;  ///< 0 to 1; values outside are clamped.
    float pitch = 1.0f;   ///< Speed and pitch factor, clamped to [kMinPitch, kMaxPitch].
    bool loop = false;
    bool playOnAwake = true;  ///< Plays every time the source becomes active and enabled (with a clip).

    /// Plays from time(); a source that is already playing starts over from 0. Without a clip
    /// nothing plays (logged once per object).
    void play();
    /// Stops and rewinds to 0.
    void stop();
    /// Holds the position; unPause() goes on from there. Does nothing unless playing.
    void pause();
    void unPause();
    /// Playing and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }

    /// Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    /// Jumps to `seconds` into the clip, clamped to [0, clip length] (NaN is 0).
    void setTime(float seconds);

    /// `volume` clamped to [0, 1].
    float effectiveVolume() const;
    /// `pitch` clamped to [kMinPitch, kMaxPitch].
    float effectivePitch() const;

    /// Moves the clock on by `realSeconds` x the pitch. A clip that does not loop ends (and
    /// rewinds to 0) once the clock reaches its length. The AudioSystem calls this once per frame.
    void advance(double realSeconds);
    /// Changes whenever the position jumps (play, setTime); the device seeks when it sees a new value.
    std::uint32_t cue() const { return cue_; }

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<AudioSource>& t);

private:
    double time_ = 0.0;
    bool playing_ = false;
    bool paused_ = false;
    std::uint32_t cue_ = 0;
};

}  // namespace engine
