#pragma once
// Sound definition files: content/sounds/<path>.json, each holding named sounds. The clip
// "Footsteps/0" is the sound "0" of content/sounds/Footsteps.json; a file in a subfolder,
// content/sounds/Enemies/Witch.json, gives "Enemies/Witch/cast". A file of one sound,
// { "sound": { ... } }, gives a clip named after the file: content/sounds/Click.json is "Click".
//
//   { "sounds": {
//       "0": { "voices": [ { "wave": "noise", "duration": 0.04, "gain": 0.7,
//                             "envelope": { "attack": 0.001, "release": 0.06 },
//                             "filter": { "type": "lowpass", "cutoff": 1800 } } ] },
//       "jump": { "voices": [ { "wave": "square", "duty": 0.25, "frequency": "C5", "duration": 0.12,
//                                "slide": { "to": "C6", "curve": "exponential" } } ] },
//       "Level0": { "tempo": 96, "loop": true, "tracks": [
//           { "instrument": { "wave": "triangle", "gain": 0.5, "envelope": { "release": 0.1 } },
//             "notes": "C3 E3 G3:2 | - C4:1/2 B3:1/2 G3", "repeat": 2 } ] } } }
//
// A sound:  "voices" (one-shot notes placed in seconds) and/or "tracks" (note lists played at
//           "tempo" beats per minute), "gain" (0..16, default 1), "normalize" (a peak to scale to,
//           above 0 and at most 0.891), "loop", "length" (seconds) or "beats", "sampleRate"
//           (8000..96000, default 44100), "echo" { "delay" (seconds, required), "feedback" (0..0.95,
//           default 0.4), "wet" (0..1, default 0.5), "damping" (0..0.95, default 0) }, "reverb"
//           { "decay" (seconds to fall 60 dB, required), "wet" (0..2, default 0.3), "damping" (0..0.95,
//           default 0.4) }. Without a length a sound lasts to its last release and the tails of its
//           echo and reverb; a looping one without a length lasts as long as its longest track.
// A voice:  "wave" sine | square | saw | triangle | noise, "frequency" (Hz or a note name such as
//           "A4", "F#3", "Bb2"; for noise, how often a new value is drawn, default every sample),
//           "duration" (seconds held), "start" (seconds), "gain", "duty" (square), "seed" (noise),
//           "envelope" { "attack", "decay", "sustain", "release", "curve" linear | exponential (decay
//           and release; default linear) }, "slide" { "to" (Hz or note) or "semitones", "time"
//           (default: the whole duration), "curve" exponential | linear }, "filter" { "type" lowpass |
//           highpass | bandpass, "cutoff" (Hz or note), "q" (default 0.7071), and for a sweep "to" (Hz
//           or note), "time" (default: the whole duration), "curve" (default exponential) },
//           "vibrato" { "rate" (Hz), "depth" (semitones either way) }, "tremolo" { "rate" (Hz),
//           "depth" (0..1, how far the level dips) }, "detune" (cents, -1200..1200, default 0:
//           moves the frequency and an absolute slide target by that much).
// A track:  "instrument" (a voice without frequency, duration and start), "notes", "repeat"
//           (default 1), "gate" (the part of each note's length that it is held, default 1).
// Notes:    tokens split by spaces; NOTE or NOTE:BEATS, "-" is a rest, BEATS is a number or a
//           fraction ("1/3"), default 1; "|" marks a bar and is skipped.
//
// Unknown keys are errors, like everywhere in content/, so that a typo is never silently ignored.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.h"
#include "engine/content/content_error.h"

namespace engine::synth {

struct NamedSound {
    std::string key;  ///< The name inside its file ("0", "jump"); empty for a file of one sound.
    SoundDefinition sound;
    nlohmann::json source;  ///< The sound's JSON as written, for the cache key.
};

/// Reads a parsed definition file. Sounds with mistakes are left out and every mistake is
/// appended to `errors` with `file` and a JSON pointer; the good sounds are returned.
std::vector<NamedSound> readSoundFile(const nlohmann::json& root, const std::string& file, ContentErrors& errors);

/// Reads and parses the file at `path` (JSON with comments), then as readSoundFile.
std::vector<NamedSound> loadSoundFile(const std::filesystem::path& path, ContentErrors& errors);

/// The MIDI number of a note name: "A4" is 69, "C4" 60, "C#4" and "Db4" 61; octaves -1 to 9.
std::optional<int> parseNoteName(std::string_view name);

}  // namespace engine::synth
