#pragma once
// The synthesizer. The game has no recorded sounds: every effect and every music phrase is made
// here from a SoundDefinition (read from content/sounds/, see sound_definition.h). A sound is a
// set of voices mixed together; each voice is one oscillator note with its own envelope, pitch
// slide, vibrato, tremolo, (sweeping) filter and gain. The sequencer of sound_definition.h turns
// note lists into voices. The mix then goes through the sound's echo and reverb, if it has them.
//
// Rendering is deterministic: the same definition gives the same samples on every run (noise
// comes from a seeded generator of our own, never from the standard distributions).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::synth {

/// Bump whenever a change here changes the samples of any definition: it keys the clip cache.
inline constexpr int kVersion = 2;

/// Peaks are kept at or below -1 dBFS, so that no clip clips and the mixer keeps some room.
inline constexpr double kCeiling = 0.891;

/// The longest sound a definition may make, in seconds (a guard against a typo in a length).
inline constexpr double kMaxLength = 600.0;

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class SlideCurve { Linear, Exponential };
enum class FilterType { None, LowPass, HighPass, BandPass };
enum class EnvelopeCurve { Linear, Exponential };

/// Attack-decay-sustain-release. Times in seconds; sustain is a level in [0, 1]. The attack is
/// linear; decay and release are linear or exponential (curve).
struct Envelope {
    double attack = 0.002;  ///< The default attack and release are short enough to hear as none
    double decay = 0.0;     ///< but keep an oscillator that starts or stops mid-wave from clicking.
    double sustain = 1.0;
    double release = 0.01;
    /// Exponential: decay and release fall as struck things die away, fast at first and then
    /// slowly, reaching -60 dB of their span (and then exactly their end) at the end of their time.
    EnvelopeCurve curve = EnvelopeCurve::Linear;

    /// The level `t` seconds after the note began, for a note held for `gate` seconds: attack,
    /// decay and sustain while held, then a fall from wherever it was to 0 over `release`.
    double level(double t, double gate) const;
};

/// A two-pole (RBJ biquad) low- or high-pass filter, 12 dB per octave past the cutoff; or a
/// band-pass with a peak gain of 1 at the cutoff, falling 6 dB per octave on either side (a higher
/// `q` narrows the band).
class Biquad {
public:
    /// A filter that passes everything.
    Biquad() = default;
    /// `cutoffHz` is clamped to (0, sampleRate / 2); `q` 0.7071 is the flattest pass band.
    Biquad(FilterType type, double cutoffHz, double q, double sampleRate);
    /// New coefficients, same state: a cutoff that moves while the filter runs does not click.
    void tune(FilterType type, double cutoffHz, double q, double sampleRate);
    float process(float x);

private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

/// One sounding note.
struct Voice {
    Wave wave = Wave::Sine;
    double duty = 0.5;         ///< Square only: the part of each period spent high, in (0, 1).
    std::uint32_t seed = 1;    ///< Noise only: the generator's seed.
    double start = 0.0;        ///< Seconds from the start of the sound.
    double gate = 0.1;         ///< Seconds the note is held; the release follows.
    double frequency = 440.0;  ///< Hz at the start. For noise: how often a new value is drawn (0: every sample).
    double slideTo = 0.0;      ///< Hz reached after slideTime; 0: no slide.
    double slideTime = 0.0;    ///< Seconds; 0 with slideTo set: over the whole gate.
    SlideCurve slideCurve = SlideCurve::Exponential;
    Envelope envelope;
    FilterType filter = FilterType::None;
    double cutoff = 1000.0;  ///< Hz at the start.
    double q = 0.7071;
    double cutoffTo = 0.0;    ///< Hz the cutoff reaches after cutoffTime; 0: the cutoff stays.
    double cutoffTime = 0.0;  ///< Seconds; 0 with cutoffTo set: over the whole gate.
    SlideCurve cutoffCurve = SlideCurve::Exponential;
    double vibratoRate = 0.0;   ///< Hz of the pitch wobble.
    double vibratoDepth = 0.0;  ///< Semitones the pitch swings either way; 0: none.
    double tremoloRate = 0.0;   ///< Hz of the loudness wobble.
    double tremoloDepth = 0.0;  ///< In [0, 1]: how far the level dips (1: down to silence); 0: none.
    double gain = 1.0;

    /// Frequency in Hz `t` seconds into the note, slide and vibrato included.
    double frequencyAt(double t) const;
    /// The filter's cutoff in Hz `t` seconds into the note.
    double cutoffAt(double t) const;
    /// The tremolo's factor on the level `t` seconds into the note, in [1 - tremoloDepth, 1]; it
    /// starts at 1.
    double tremoloAt(double t) const;
    /// Seconds from the note's start to the end of its release.
    double length() const { return gate + envelope.release; }
};

/// Repeats of the whole mix: each `delay` seconds later and `feedback` times as loud as the one
/// before, added to the mix at `wet`. Off while delay is 0.
struct Echo {
    double delay = 0.0;     ///< Seconds.
    double feedback = 0.4;  ///< In [0, 0.95].
    double wet = 0.5;       ///< In [0, 1]: the first repeat's level relative to the sound.
    double damping = 0.0;   ///< In [0, 0.95]: each repeat a little duller than the last.
    /// Seconds until the repeats have died down to -60 dB.
    double tail() const;
};

/// A room around the whole mix (parallel feedback combs into series all-passes), added to the
/// mix at `wet`. Off while decay is 0.
struct Reverb {
    double decay = 0.0;    ///< Seconds for the room's ring to fall by 60 dB.
    double wet = 0.3;      ///< In [0, 2]: the room's level relative to the sound (about equal power at 1).
    double damping = 0.4;  ///< In [0, 0.95]: high frequencies die away faster (a softer room).
    /// Seconds until the ring has died down to -60 dB.
    double tail() const { return decay; }
};

struct SoundDefinition {
    int sampleRate = 44100;
    double gain = 1.0;       ///< Applied to the mix before the peak is checked.
    double normalize = 0.0;  ///< When above 0: the mix is scaled so that its peak is exactly this.
    /// The sound loops: a release that runs past the end is mixed in at the start, so the seam
    /// is not heard. Needs a length.
    bool loop = false;
    double length = 0.0;  ///< Seconds; 0: up to the end of the last release and the effects' tails.
    std::vector<Voice> voices;
    /// Applied in this order to the mix of the voices. A looping sound's effect tails are mixed in
    /// at its start, like the voices' releases, so that the loop's seam stays seamless.
    Echo echo;
    Reverb reverb;

    /// The length of the rendered sound in seconds.
    double renderedLength() const;
};

/// The mono mix of `sound` in [-1, 1], its peak at most kCeiling (the whole mix is scaled down
/// when it would be louder), sound.sampleRate samples per second.
std::vector<float> render(const SoundDefinition& sound);

/// render() as a 16-bit clip named `name`.
AudioClip renderClip(const SoundDefinition& sound, std::string name);

/// The frequency in Hz of MIDI note `note` in equal temperament (A4 = note 69 = 440 Hz).
double noteFrequency(double note);

}  // namespace engine::synth
