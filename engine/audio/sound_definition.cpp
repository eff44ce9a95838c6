/*
 * Turns sound definitions in JSON into lists of voices with their timing, pitch and effects,
 * checking values on the way. loadSoundFile parses a file and hands it to readSoundFile, which
 * runs one Reader over it; Reader::sound reads the voices and flattens tracks into more voices,
 * one per note played. A mistake does not stop the reading: it goes to the error list under its
 * place in the JSON, the field keeps its default, and the sound is left out at the end. Order
 * matters inside a sound, as the sample rate bounds the frequencies and the tempo sets the note
 * times.
 */
#include "engine/audio/sound_definition.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "engine/content/json_file.h"
#include "engine/content/json_reader.h"

namespace engine::synth {

namespace {

using nlohmann::json;

// Limits on what a definition may ask for. A value outside them is reported as an error, not
// clamped.
constexpr double kMaxGain = 16.0;
constexpr double kMaxEnvelopeTime = 60.0;
constexpr double kMaxNoteBeats = 1000.0;
constexpr int kMaxRepeat = 1000;
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 96000;

/// A range of numbers, closed unless said otherwise at either end.
struct Range {
    double lo;
    double hi;
    bool aboveLo = false;
    bool belowHi = false;
    // A NaN fails these comparisons, so it counts as outside.
    bool contains(double x) const { return (aboveLo ? x > lo : x >= lo) && (belowHi ? x < hi : x <= hi); }
    // The wording follows the open ends, so an error names the rule that was applied: {0, 1, true,
    // true} reads "above 0 and below 1".
    std::string text() const {
        if (!aboveLo && !belowHi) return "from " + formatNumber(lo) + " to " + formatNumber(hi);
        return (aboveLo ? "above " : "at least ") + formatNumber(lo) + (belowHi ? " and below " : " and at most ") +
               formatNumber(hi);
    }
};

// What a track's instrument and a one-shot voice share: everything but the pitch and the timing.
struct Instrument {
    // As parsed; the frequency, start and gate are filled in later, by voice() from its own keys
    // or by track() for each note.
    Voice voice;
    bool slides = false;
    // Chooses which target applyPitch uses: slideSemitones when true, slideTo when false.
    bool slideRelative = false;
    double slideTo = 0.0;
    double slideSemitones = 0.0;
    double slideTime = 0.0;
    SlideCurve slideCurve = SlideCurve::Exponential;
    double detune = 0.0;  ///< Cents: two tracks of the same notes, one slightly detuned, beat like a choir.

    /// Tunes the voice, whose frequency is the note's, and gives it the slide.
    void applyPitch(Voice& v) const {
        // 1200 cents make an octave, so a detune of 1200 doubles the frequency and 0 leaves it as
        // it is.
        const double ratio = std::pow(2.0, detune / 1200.0);
        v.frequency *= ratio;
        if (!slides) return;
        // A relative target starts from the frequency already tuned above, so the ratio is in it;
        // an absolute one must be tuned here or the slide would end out of tune. With a detune of
        // 1200, a 440 Hz voice becomes 880: 12 semitones up ends at 1760, and a 'to' of 660 ends
        // at 1320.
        v.slideTo = slideRelative ? v.frequency * std::pow(2.0, slideSemitones / 12.0) : slideTo * ratio;
        v.slideTime = slideTime;
        v.slideCurve = slideCurve;
    }
};

// Shared by voice() and a track's instrument. A key that instrument() learns to read must be added
// here too, or object() refuses it as unknown.
const std::initializer_list<std::string_view> kInstrumentKeys = {"wave",  "gain",   "duty",    "seed",    "envelope",
                                                                 "slide", "filter", "vibrato", "tremolo", "detune"};

struct NoteEvent {
    std::optional<int> note;  ///< Empty for a rest.
    double beats = 1.0;
    // As written, length included, so that track() can quote it in an error found after parsing.
    std::string token;
};

bool parseNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up, so "2x" fails. from_chars also accepts "inf" and "nan",
    // which the last test refuses.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "2", "0.5" or "1/3".
bool parseBeats(std::string_view text, double& out) {
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        double a = 0.0, b = 0.0;
        // The first slash splits the text, so "1/2/3" fails because "2/3" is not a plain number.
        // Refusing b at or below 0 keeps the division defined.
        if (!parseNumber(text.substr(0, slash), a) || !parseNumber(text.substr(slash + 1), b) || b <= 0.0) return false;
        out = a / b;
    } else if (!parseNumber(text, out)) {
        return false;
    }
    // Applies to both forms: "-1/2" is refused here as -0.5, and so is a quotient that overflows
    // to infinity. `out` may already be changed when this returns false.
    return out > 0.0 && out <= kMaxNoteBeats;
}

// Splits on white space and stops at the first bad token, with the reason in `why`. The events
// before it stay in `out`, so a caller must go by the result and not by whether `out` is empty.
bool parseNotes(std::string_view text, std::vector<NoteEvent>& out, std::string& why) {
    std::size_t i = 0;
    int index = 0;
    while (i < text.size()) {
        // isspace is undefined for a negative char, which a byte of UTF-8 text can be; hence the
        // cast.
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        const std::string_view token = text.substr(i, j - i);
        i = j;
        // Skipped before the count goes up, so in "C4 | D4" the D4 is note 2. The bar must stand
        // alone: "C4|" is read as a note name and refused.
        if (token == "|") continue;
        ++index;
        const std::string where = "note " + std::to_string(index) + " ('" + std::string(token) + "')";
        NoteEvent e;
        e.token = token;
        std::string_view name = token;
        if (const auto colon = token.find(':'); colon != std::string_view::npos) {
            name = token.substr(0, colon);
            if (!parseBeats(token.substr(colon + 1), e.beats)) {
                why = where + ": the length after ':' must be a number of beats above 0 and at most " +
                      formatNumber(kMaxNoteBeats) + ", such as 2, 0.5 or 1/3";
                return false;
            }
        }
        // A rest keeps `note` empty but may have a length, as in "-:2".
        if (name != "-") {
            e.note = parseNoteName(name);
            if (!e.note) {
                why = where + ": not a note (a name such as C4, F#3 or Bb2, or - for a rest)";
                return false;
            }
        }
        out.push_back(std::move(e));
    }
    return true;
}

// Each method reads one kind of object into a struct that already holds its defaults. An At lives
// while a member is being read, so that errors raised meanwhile are placed under that key.
class Reader : public JsonReader {
public:
    using JsonReader::JsonReader;
    using At = JsonReader::Scope;

    /// An object of `what` with no keys but `allowed` and `more`; each other key is reported at its own place.
    bool object(const json& v, std::string_view what, std::initializer_list<std::string_view> allowed,
                std::initializer_list<std::string_view> more = {}) {
        if (!isObject(v)) return false;
        std::vector<std::string_view> known(allowed);
        known.insert(known.end(), more.begin(), more.end());
        // Unknown keys do not make the result false: the caller goes on to check the known ones,
        // and the mistakes come out together in one run.
        refuseUnknownKeys(v, known, what);
        return true;
    }

    // Tells whether the key is there, not whether its value is good. Callers read the value only
    // on true, so a missing key gives a single error.
    bool require(const json& obj, std::string_view key) {
        if (obj.contains(key)) return true;
        missingKey(key);
        return false;
    }

    /// An optional number in `range`; `out` keeps its default when the key is absent.
    void number(const json& obj, std::string_view key, double& out, Range range) {
        member(obj, key, [&](const json& v) {
            double x = 0.0;
            if (!read(v, x)) return;
            if (!range.contains(x)) {
                expected("a number " + range.text(), v);
                return;
            }
            // Set only after both checks, so a refused value leaves the default in place and later
            // steps still have a usable number.
            out = x;
        });
    }

    void boolean(const json& obj, std::string_view key, bool& out) {
        member(obj, key, [&](const json& v) { read(v, out); });
    }

    /// A frequency in Hz, or a note name; below half the sample rate.
    bool frequency(const json& obj, std::string_view key, double& out, int sampleRate) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        At at(*this, key);
        double hz = 0.0;
        if (it->is_string()) {
            const auto note = parseNoteName(it->get<std::string>());
            if (!note) {
                error("'" + it->get<std::string>() + "' is not a note name (such as A4, F#3 or Bb2)");
                return false;
            }
            hz = noteFrequency(*note);
        } else if (it->is_number()) {
            hz = it->get<double>();
            // Written as a negated test so that a NaN is refused too.
            if (!(hz > 0.0)) {
                expected("a frequency above 0 Hz", *it);
                return false;
            }
        } else {
            expected("a frequency in Hz or a note name", *it);
            return false;
        }
        // Half the rate is the highest frequency that samples can carry; the limit itself is
        // refused. At 8000 Hz, 3999 passes and 4000 does not.
        if (hz >= sampleRate * 0.5) {
            error(formatNumber(hz) + " Hz is not below half the sample rate (" + formatNumber(sampleRate * 0.5) +
                  " Hz)");
            return false;
        }
        out = hz;
        return true;
    }

    template <class E>
    bool choice(const json& obj, std::string_view key, E& out,
                std::initializer_list<std::pair<std::string_view, E>> names) {
        // Stays false both when the key is absent and when its value is not among the names.
        bool known = false;
        member(obj, key, [&](const json& v) { known = readChoice(v, key, names, out); });
        return known;
    }

    void envelope(const json& v, Envelope& e) {
        if (!object(v, "an envelope", {"attack", "decay", "sustain", "release", "curve"})) return;
        const Range time{0.0, kMaxEnvelopeTime};
        number(v, "attack", e.attack, time);
        number(v, "decay", e.decay, time);
        number(v, "sustain", e.sustain, {0.0, 1.0});
        number(v, "release", e.release, time);
        choice(v, "curve", e.curve, {{"linear", EnvelopeCurve::Linear}, {"exponential", EnvelopeCurve::Exponential}});
    }

    /// "vibrato" or "tremolo": { "rate" (Hz), "depth" }; both keys are needed.
    void wobble(const json& v, std::string_view what, double& rate, double& depth, Range depthRange) {
        if (!object(v, what, {"rate", "depth"})) return;
        // The rate must be above 0, while a depth of 0 is allowed. The depth's range comes from
        // the caller, as it is in semitones for a vibrato and a part of the level for a tremolo.
        if (require(v, "rate")) number(v, "rate", rate, {0.0, 100.0, true});
        if (require(v, "depth")) number(v, "depth", depth, depthRange);
    }

    /// A sound's "echo" or "reverb".
    void echo(const json& v, Echo& e) {
        if (!object(v, "an echo", {"delay", "feedback", "wet", "damping"})) return;
        if (require(v, "delay")) number(v, "delay", e.delay, {0.0, 5.0, true});
        // Stops short of 1, at which an echo would never die away.
        number(v, "feedback", e.feedback, {0.0, 0.95});
        number(v, "wet", e.wet, {0.0, 1.0});
        number(v, "damping", e.damping, {0.0, 0.95});
    }
    void reverb(const json& v, Reverb& r) {
        if (!object(v, "a reverb", {"decay", "wet", "damping"})) return;
        if (require(v, "decay")) number(v, "decay", r.decay, {0.0, 30.0, true});
        number(v, "wet", r.wet, {0.0, 2.0});
        number(v, "damping", r.damping, {0.0, 0.95});
    }

    void slide(const json& v, Instrument& ins, int sampleRate) {
        if (!object(v, "a slide", {"to", "semitones", "time", "curve"})) return;
        const bool to = v.contains("to"), semitones = v.contains("semitones");
        // Equal means both or neither. Returning here leaves `slides` false, so applyPitch gives
        // no slide.
        if (to == semitones) {
            error(to ? "a slide has 'to' or 'semitones', not both" : "a slide needs 'to' or 'semitones'");
            return;
        }
        ins.slides = true;
        ins.slideRelative = semitones;
        // After a refused target slideTo stays 0 although `slides` is set. That is never heard:
        // the error makes voice() drop the voice and readSoundFile drop the whole sound.
        if (to) frequency(v, "to", ins.slideTo, sampleRate);
        number(v, "semitones", ins.slideSemitones, {-96.0, 96.0});
        number(v, "time", ins.slideTime, {0.0, kMaxLength});
        choice(v, "curve", ins.slideCurve, {{"exponential", SlideCurve::Exponential}, {"linear", SlideCurve::Linear}});
    }

    void filter(const json& v, Voice& voice, int sampleRate) {
        if (!object(v, "a filter", {"type", "cutoff", "q", "to", "time", "curve"})) return;
        if (require(v, "type"))
            choice(v, "type", voice.filter,
                   {{"lowpass", FilterType::LowPass},
                    {"highpass", FilterType::HighPass},
                    {"bandpass", FilterType::BandPass}});
        if (require(v, "cutoff")) frequency(v, "cutoff", voice.cutoff, sampleRate);
        number(v, "q", voice.q, {0.1, 30.0});
        // Without 'to' the cutoff stands still, so a time or a curve would do nothing. Each is
        // reported under its own key instead of being ignored.
        if (!v.contains("to")) {
            for (std::string_view key : {"time", "curve"})
                if (v.contains(key)) {
                    At at(*this, key);
                    error("'" + std::string(key) + "' is for a sweeping cutoff, which needs 'to'");
                }
            return;
        }
        frequency(v, "to", voice.cutoffTo, sampleRate);
        number(v, "time", voice.cutoffTime, {0.0, kMaxLength});
        choice(v, "curve", voice.cutoffCurve,
               {{"exponential", SlideCurve::Exponential}, {"linear", SlideCurve::Linear}});
    }

    /// The keys of kInstrumentKeys in `obj` (already checked to be an object). False when the
    /// wave is missing or unknown, so that the caller does not pile up guesses on top of that.
    bool instrument(const json& obj, Instrument& ins, int sampleRate) {
        Voice& v = ins.voice;
        // The && skips the choice when the key is missing, so that gives one error, not two. The
        // checks below that depend on the wave run only when it is known; otherwise they would
        // judge the default wave.
        const bool waveKnown = require(obj, "wave") && choice(obj, "wave", v.wave,
                                                              {{"sine", Wave::Sine},
                                                               {"square", Wave::Square},
                                                               {"saw", Wave::Saw},
                                                               {"triangle", Wave::Triangle},
                                                               {"noise", Wave::Noise}});
        number(obj, "gain", v.gain, {0.0, kMaxGain});
        number(obj, "detune", ins.detune, {-1200.0, 1200.0});
        if (obj.contains("duty") && waveKnown && v.wave != Wave::Square) {
            At at(*this, "duty");
            error("'duty' is for square waves only");
        }
        number(obj, "duty", v.duty, {0.0, 1.0, true, true});
        member(obj, "seed", [&](const json& value) {
            long long seed = 0;
            if (waveKnown && v.wave != Wave::Noise) error("'seed' is for noise only");
            else if (readWhole(value, 0, 0xFFFFFFFFll, seed)) v.seed = static_cast<std::uint32_t>(seed);
        });
        if (auto it = obj.find("envelope"); it != obj.end()) {
            At at(*this, "envelope");
            envelope(*it, v.envelope);
        }
        if (auto it = obj.find("slide"); it != obj.end()) {
            At at(*this, "slide");
            slide(*it, ins, sampleRate);
        }
        if (auto it = obj.find("filter"); it != obj.end()) {
            At at(*this, "filter");
            filter(*it, v, sampleRate);
        }
        if (auto it = obj.find("vibrato"); it != obj.end()) {
            At at(*this, "vibrato");
            wobble(*it, "a vibrato", v.vibratoRate, v.vibratoDepth, {0.0, 24.0});
        }
        if (auto it = obj.find("tremolo"); it != obj.end()) {
            At at(*this, "tremolo");
            wobble(*it, "a tremolo", v.tremoloRate, v.tremoloDepth, {0.0, 1.0});
        }
        return waveKnown;
    }

    // Reads one voice and adds it to `out` only if it raised no error of its own; the count taken
    // first keeps mistakes in earlier voices from dropping this one.
    void voice(const json& v, int sampleRate, std::vector<Voice>& out) {
        if (!object(v, "a voice", kInstrumentKeys, {"frequency", "duration", "start"})) return;
        const std::size_t before = errorCount();
        Instrument ins;
        const bool waveKnown = instrument(v, ins, sampleRate);
        Voice voice = ins.voice;
        if (v.contains("frequency")) {
            frequency(v, "frequency", voice.frequency, sampleRate);
        } else if (voice.wave != Wave::Noise) {
            // Called for its error message alone. With an unknown wave nothing is said, as the
            // voice might have been meant as noise, which needs no frequency.
            if (waveKnown) require(v, "frequency");
        } else {
            voice.frequency = 0.0;  // white noise: a new value every sample
            // A slide in semitones multiplies the frequency, and 0 times any ratio is still 0. A
            // slide with 'to' has its own target and is let through.
            if (ins.slides && ins.slideRelative) {
                At at(*this, "slide");
                error("a slide in semitones needs a 'frequency' to start from");
            }
        }
        if (require(v, "duration")) number(v, "duration", voice.gate, {0.0, kMaxLength});
        number(v, "start", voice.start, {0.0, kMaxLength});
        // Must come after the frequency is settled, since it multiplies what is there and works
        // out a relative slide from it.
        ins.applyPitch(voice);
        if (errorCount() == before) out.push_back(voice);
    }

    /// Adds the track's notes as voices; returns its length in beats.
    double track(const json& t, double tempo, int sampleRate, std::vector<Voice>& out) {
        if (!object(t, "a track", {"instrument", "notes", "repeat", "gate"})) return 0.0;
        Instrument ins;
        if (require(t, "instrument")) {
            At at(*this, "instrument");
            if (object(t.at("instrument"), "an instrument", kInstrumentKeys))
                instrument(t.at("instrument"), ins, sampleRate);
        }
        double repeat = 1.0, gate = 1.0;
        member(t, "repeat", [&](const json& v) {
            long long times = 0;
            // At least 1, so a track with notes plays them once or more; a refused value leaves it
            // at 1.
            if (readWhole(v, 1, kMaxRepeat, times)) repeat = static_cast<double>(times);
        });
        number(t, "gate", gate, {0.0, 1.0, true});
        std::vector<NoteEvent> notes;
        if (require(t, "notes")) {
            At at(*this, "notes");
            std::string why;
            const json& text = t.at("notes");
            if (!text.is_string()) expected("a string of notes", text);
            else if (!parseNotes(text.get<std::string>(), notes, why)) error(why);
            // Runs also on the notes read before a parse error. Bars make no event and rests do,
            // so i + 1 is the same number parseNotes would give. The first note that is too high
            // ends the search, so one wrong octave does not fill the list.
            for (std::size_t i = 0; i < notes.size(); ++i)
                if (notes[i].note && noteFrequency(*notes[i].note) >= sampleRate * 0.5) {
                    error("note " + std::to_string(i + 1) + " ('" + notes[i].token +
                          "') is not below half the sample rate (" + formatNumber(sampleRate * 0.5) + " Hz)");
                    break;
                }
        }
        // The caller makes sure that the tempo is above 0. At 96 beats per minute a beat lasts
        // 0.625 s.
        const double beatSeconds = 60.0 / tempo;
        double at = 0.0;
        for (int r = 0; r < static_cast<int>(repeat); ++r)
            for (const NoteEvent& n : notes) {
                if (n.note) {
                    // A fresh copy for each note, so that the tuning done below never builds up
                    // from one note to the next.
                    Voice v = ins.voice;
                    v.start = at * beatSeconds;
                    // The gate shortens how long the note is held, not when the next one starts.
                    // At tempo 96, "G3:2" with a gate of 0.5 is held for 2 * 0.625 * 0.5 = 0.625
                    // s, and the next note still comes 1.25 s after it.
                    v.gate = n.beats * beatSeconds * gate;
                    v.frequency = noteFrequency(*n.note);
                    // Done per note, because a slide in semitones ends at a different frequency
                    // for each starting note.
                    ins.applyPitch(v);
                    out.push_back(v);
                }
                // Rests move the position on too, so a rest at the end of the notes counts in the
                // track's length and a loop keeps its full bar.
                at += n.beats;
            }
        return at;
    }

    // Fills `out` even when there are mistakes; the caller compares error counts to decide whether
    // to keep it.
    void sound(const json& v, SoundDefinition& out) {
        const std::size_t before = errorCount();
        if (!object(v, "a sound",
                    {"voices", "tracks", "tempo", "beats", "length", "loop", "gain", "normalize", "sampleRate", "echo",
                     "reverb"}))
            return;
        // Read before the voices and tracks, whose frequencies are checked against it. A refused
        // rate leaves the default for those checks.
        member(v, "sampleRate", [&](const json& rate) {
            long long hz = 0;
            if (readWhole(rate, kMinSampleRate, kMaxSampleRate, hz, "a whole number of Hz"))
                out.sampleRate = static_cast<int>(hz);
        });
        number(v, "gain", out.gain, {0.0, kMaxGain});
        number(v, "normalize", out.normalize, {0.0, kCeiling, true});
        boolean(v, "loop", out.loop);
        number(v, "length", out.length, {0.0, kMaxLength, true});
        // 0 stands for no tempo, as a given one must be above 0. The beats and the tracks below
        // both test for it.
        double tempo = 0.0;
        number(v, "tempo", tempo, {0.0, 1000.0, true});
        if (v.contains("beats")) {
            At at(*this, "beats");
            if (v.contains("length")) error("a sound has 'length' or 'beats', not both");
            else if (tempo <= 0.0) error("'beats' needs a 'tempo'");
        }
        double beats = 0.0;
        number(v, "beats", beats, {0.0, 1e6, true});
        // 16 beats at a tempo of 120 make 16 * 60 / 120 = 8 s. If 'length' was given too it is
        // overwritten, but the error above already rules the sound out.
        if (beats > 0.0 && tempo > 0.0) out.length = beats * 60.0 / tempo;

        member(v, "voices", [&](const json& list) {
            eachElement(list, "a list of voices",
                        [&](std::size_t, const json& one) { voice(one, out.sampleRate, out.voices); });
        });
        double longestTrack = 0.0;
        if (auto it = v.find("tracks"); it != v.end()) {
            At at(*this, "tracks");
            if (tempo <= 0.0) error("tracks need a 'tempo'");
            else
                eachElement(*it, "a list of tracks", [&](std::size_t, const json& one) {
                    // Every track starts at time 0 and they sound together, so the longest one, in
                    // beats, sets the length and not their sum.
                    longestTrack = std::max(longestTrack, track(one, tempo, out.sampleRate, out.voices));
                });
        }
        if (auto it = v.find("echo"); it != v.end()) {
            At at(*this, "echo");
            echo(*it, out.echo);
        }
        if (auto it = v.find("reverb"); it != v.end()) {
            At at(*this, "reverb");
            reverb(*it, out.reverb);
        }
        // A loop needs a definite length to come round at. Tracks decide it if there are any notes
        // or rests: the seven beats of "C3 E3 G3:2 | - C4:1/2 B3:1/2 G3" played twice are 14
        // beats, or 8.75 s at tempo 96. Otherwise it is the end of the last voice to finish.
        if (out.loop && out.length <= 0.0) {
            if (longestTrack > 0.0) out.length = longestTrack * 60.0 / tempo;
            else
                for (const Voice& voice : out.voices) out.length = std::max(out.length, voice.start + voice.length());
        }
        // Said only when nothing else went wrong: voices dropped for their own mistakes also leave
        // the list empty, and this message would then mislead. A length alone is accepted.
        if (out.voices.empty() && out.length <= 0.0 && errorCount() == before)
            error("a sound needs 'voices', 'tracks' or a 'length'");
        double end = out.length;
        // A set length is taken as it is, and so is one worked out for a loop above. Otherwise the
        // end is that of the last voice plus the tails of the echo and the reverb.
        if (end <= 0.0) {
            for (const Voice& voice : out.voices) end = std::max(end, voice.start + voice.length());
            if (end > 0.0) end += out.echo.tail() + out.reverb.tail();
        }
        // Checked on the final figure, because parts that are each within their limits can add up
        // to more, such as a late start and a long duration, or many repeats of a track.
        if (end > kMaxLength)
            error("the sound would last " + formatNumber(end) + " s, longer than the " + formatNumber(kMaxLength) +
                  " s a sound may last");
    }
};

}  // namespace

std::optional<int> parseNoteName(std::string_view name) {
    // Semitones above C, the note at which an octave number goes up; this is why A and B, first by
    // letter, have the largest values.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int note = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    // A name has at least two characters here, so name[1] exists. One sign is taken at most:
    // "C##4" leaves "#4", which is no octave.
    if (name[i] == '#') ++note, ++i;
    else if (name[i] == 'b') --note, ++i;
    int octave = 0;
    const std::string_view digits = name.substr(i);
    if (digits == "-1") octave = -1;
    else if (digits.size() == 1 && digits[0] >= '0' && digits[0] <= '9') octave = digits[0] - '0';
    else return std::nullopt;
    // F#3 gives (3 + 1) * 12 + 5 + 1 = 54. A sign may cross into the next octave: Cb4 is 59, the
    // same as B3.
    const int midi = (octave + 1) * 12 + note;
    // The ends depend on the note and not on the octave alone: C-1 is 0 and G9 is 127, while Cb-1
    // and G#9 fall outside.
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

std::vector<NamedSound> readSoundFile(const json& root, const std::string& file, ContentErrors& errors) {
    std::vector<NamedSound> out;
    Reader r(file, errors);
    if (!r.object(root, "a sound file", {"sounds", "sound"})) return out;
    // This test also guards root["sound"] below: on a const object, operator[] with a key that is
    // absent is undefined.
    if (root.contains("sound")) {
        if (root.contains("sounds")) {
            r.error("a file holds 'sounds' by name or one 'sound', not both");
            return out;
        }
        Reader::At at(r, "sound");
        SoundDefinition def;
        r.sound(root["sound"], def);
        if (!r.failed()) out.push_back({"", std::move(def), root["sound"]});
        return out;
    }
    r.required(
        root, "sounds",
        [&](const json& sounds) {
            r.eachMember(sounds, "an object of sounds by name", [&](const std::string& key, const json& value) {
                // '/' joins the parts of a clip's name. With it allowed, a sound "Witch/cast" in
                // Enemies.json would get the same name as "cast" in Enemies/Witch.json.
                if (key.empty() || key.find('/') != std::string::npos) {
                    r.error("a sound's name must not be empty or hold '/'");
                    return;
                }
                // Counted afresh for each sound, so a mistake in one leaves out that one and the
                // others in the file are still returned.
                const std::size_t before = r.errorCount();
                SoundDefinition def;
                r.sound(value, def);
                if (r.errorCount() == before) out.push_back({key, std::move(def), value});
            });
        },
        "the file's sounds by name, or 'sound' for a file of one sound");
    return out;
}

std::vector<NamedSound> loadSoundFile(const std::filesystem::path& path, ContentErrors& errors) {
    json root;
    // A file that cannot be read gives an empty list, just as one whose sounds all have mistakes
    // does, so the caller must look at `errors` to tell that something went wrong.
    if (!readJsonFile(path, root, errors)) return {};
    return readSoundFile(root, path.string(), errors);
}

}  // namespace engine::synth
