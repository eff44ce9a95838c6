// The synthesizer: what every sound of the game is made from, so it has to be exact, repeatable
// and never louder than full scale.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_definition.h"
#include "engine/audio/synth.h"

using namespace engine;
using namespace engine::synth;

namespace {

// A sound given as the JSON of one definition; a mistake in it fails the test.
SoundDefinition sound(const std::string& json) {
    // The text is wrapped as the single entry "s" of a sounds file, so a test definition goes
    // through the file reader and gets its checks. Broken JSON makes nlohmann's parse throw; only
    // mistakes in well-formed text reach `errors`.
    ContentErrors errors;
    auto sounds = readSoundFile(nlohmann::json::parse(R"({ "sounds": { "s": )" + json + "} }"), "test.json", errors);
    EXPECT_TRUE(errors.empty()) << toString(errors);
    // The expectation above does not stop the test, and front() of an empty vector is undefined,
    // so a rejected definition comes back as a default one.
    return sounds.empty() ? SoundDefinition{} : sounds.front().sound;
}

// The frequency of a roughly periodic signal around `at` seconds, from the rising zero crossings
// in a window of `span` seconds (interpolated between samples, so a few periods are enough).
double frequencyAround(const std::vector<float>& x, int rate, double at, double span = 0.04) {
    // The window is centred on `at`: 0.5 s with a span of 0.04 at 22050 Hz covers samples 10584 to
    // 11466. `at` must be at least span / 2, since a negative value cannot be converted to an
    // index.
    const auto first = static_cast<std::size_t>((at - span / 2) * rate);
    // Stopping at size() - 1 keeps x[i + 1] in range in the loop. An empty signal would wrap this
    // around, so callers must pass at least one sample.
    const auto last = std::min(x.size() - 1, static_cast<std::size_t>((at + span / 2) * rate));
    std::vector<double> crossings;
    // Going from below zero to zero or above happens once per period of a plain wave. The straight
    // line between the two samples gives the fraction: -0.25 followed by 0.75 crosses at i + 0.25.
    for (std::size_t i = first; i < last; ++i)
        if (x[i] < 0.0f && x[i + 1] >= 0.0f) crossings.push_back(i + x[i] / (x[i] - x[i + 1]));
    // One crossing bounds no whole period. The 0 returned is far from the pitches the tests
    // expect, so they fail instead of dividing by zero.
    if (crossings.size() < 2) return 0.0;
    // n crossings enclose n - 1 periods: crossings at samples 10, 30 and 50 at 8000 Hz give 2 *
    // 8000 / 40 = 400 Hz.
    return (crossings.size() - 1) * rate / (crossings.back() - crossings.front());
}

// The window includes `from`, excludes `to` and is cut at the end of the signal. An empty window
// gives 0, the same as silence, so tests for silence depend on the length being checked first.
float peakBetween(const std::vector<float>& x, int rate, double from, double to) {
    float p = 0.0f;
    for (auto i = static_cast<std::size_t>(from * rate); i < std::min(x.size(), static_cast<std::size_t>(to * rate));
         ++i)
        p = std::max(p, std::abs(x[i]));
    return p;
}

// `from` is a sample index, not a time; it lets a caller leave out the start of a signal. With
// nothing left to average the result is 0.
double rms(const std::vector<float>& x, std::size_t from = 0) {
    double sum = 0.0;
    // One factor is widened first, so the square is computed and summed in double.
    for (std::size_t i = from; i < x.size(); ++i) sum += static_cast<double>(x[i]) * x[i];
    return x.size() > from ? std::sqrt(sum / static_cast<double>(x.size() - from)) : 0.0;
}

std::vector<NamedSound> fixtureSounds() {
    ContentErrors errors;
    std::vector<NamedSound> all;
    // Both files add to one error list, so a mistake in either fails the check below, and the
    // sounds that did load are still returned.
    for (const char* file : {"Effects.json", "Music.json"}) {
        auto some = loadSoundFile(std::string(TEST_FIXTURES_DIR) + "/audio/sounds/" + file, errors);
        all.insert(all.end(), some.begin(), some.end());
    }
    EXPECT_TRUE(errors.empty()) << toString(errors);
    return all;
}

}  // namespace

// ---- envelope -----------------------------------------------------------------------------

struct EnvelopeCase {
    double t;
    // Seconds the note is held. The release starts here, so with a gate of 1.0 and a release of
    // 0.2 the level is 0 from 1.2 on.
    double gate;
    double level;
};

TEST(SynthEnvelope, FollowsAttackDecaySustainAndReleaseFromWhereverItWas) {
    // Attack, decay and release are seconds, sustain is a level. Held for 1 s, the envelope
    // reaches 1 at 0.1, is halfway down to 0.5 at 0.15 (0.75), and has lost half of 0.5 at 1.1
    // (0.25).
    const Envelope e{0.1, 0.1, 0.5, 0.2};
    const EnvelopeCase cases[] = {
        {-0.01, 1.0, 0.0},
        {0.0, 1.0, 0.0},
        {0.05, 1.0, 0.5},
        {0.1, 1.0, 1.0},
        {0.15, 1.0, 0.75},
        {0.3, 1.0, 0.5},
        {1.1, 1.0, 0.25},
        {1.2, 1.0, 0.0},
        {5.0, 1.0, 0.0},
        // Let go during the attack: the release falls from the level reached, not from the sustain.
        {0.05, 0.05, 0.5},
        {0.15, 0.05, 0.25},
    };
    for (const auto& c : cases) EXPECT_NEAR(e.level(c.t, c.gate), c.level, 1e-9) << "t " << c.t << ", gate " << c.gate;
    // Time and attack are both 0 here, where a plain division of one by the other would be 0 / 0.
    EXPECT_DOUBLE_EQ((Envelope{0.0, 0.0, 1.0, 0.0}.level(0.0, 1.0)), 1.0) << "no attack starts at full level";
}

TEST(SynthEnvelope, ShapesTheRenderedNote) {
    // A sine held 0.4 s; its amplitude over one period at each moment is the envelope times the gain.
    const auto x = render(sound(R"({ "sampleRate": 8000, "voices": [ { "wave": "sine", "frequency": 500,
        "duration": 0.4, "gain": 0.8, "envelope": { "attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2 } } ] })"));
    ASSERT_EQ(x.size(), 4800u);  // 0.4 s held and 0.2 s of release
    // Each amplitude is the envelope's level times the gain of 0.8: at 0.15 s the level is 0.75,
    // which gives 0.6, and at 0.5 s, halfway through the release, 0.25 gives 0.2.
    const struct {
        double t;
        float amplitude;
    } at[] = {{0.05, 0.4f}, {0.1, 0.8f}, {0.15, 0.6f}, {0.3, 0.4f}, {0.5, 0.2f}, {0.599, 0.0f}};
    // The window of 2 ms is one period of 500 Hz, 16 samples, so it takes in a crest and a trough
    // wherever the phase stands. The tolerance covers the envelope moving meanwhile.
    for (const auto& a : at)
        EXPECT_NEAR(peakBetween(x, 8000, a.t - 0.001, a.t + 0.001), a.amplitude, 0.03) << "t " << a.t;
}

// ---- pitch --------------------------------------------------------------------------------

TEST(SynthSlide, LinearAndExponentialCurves) {
    Voice v;
    v.frequency = 200.0;
    v.slideTo = 800.0;
    v.slideTime = 1.0;
    // Longer than the slide's one second, so that the cases at 1.5 and 1.7 s can show the pitch
    // staying at its target while the note is still held.
    v.gate = 2.0;
    const struct {
        SlideCurve curve;
        double t, hz;
    } cases[] = {
        {SlideCurve::Linear, 0.0, 200.0},      {SlideCurve::Linear, 0.5, 500.0},
        {SlideCurve::Linear, 1.0, 800.0},      {SlideCurve::Linear, 1.7, 800.0},
        {SlideCurve::Exponential, 0.5, 400.0}, {SlideCurve::Exponential, 0.25, 200.0 * std::sqrt(2.0)},
        {SlideCurve::Exponential, 1.5, 800.0},
    };
    // Linear adds 600 Hz per second. Exponential multiplies by 800 / 200 = 4 per second, so half a
    // second doubles the pitch to 400 and a quarter gives 200 times the root of 2.
    for (const auto& c : cases) {
        v.slideCurve = c.curve;
        EXPECT_NEAR(v.frequencyAt(c.t), c.hz, 1e-6) << "t " << c.t;
    }
    v.slideTime = 0.0;  // no time given: the slide takes the whole note
    v.slideCurve = SlideCurve::Linear;
    // The gate is 2 s, so one second is halfway: 200 + 600 * 0.5 = 500.
    EXPECT_NEAR(v.frequencyAt(1.0), 500.0, 1e-6);
    // A target of 0 means no slide, whatever curve and time are set.
    v.slideTo = 0.0;
    EXPECT_DOUBLE_EQ(v.frequencyAt(1.0), 200.0);
}

// The pitch heard is the slope of the phase, so the phase has to be summed up along the slide. A
// sine taken at frequency(t) * t would sound at 200 + 1200 * t in the linear case: 800 Hz halfway
// instead of 500.
TEST(SynthSlide, IsHeardInTheRenderedNote) {
    // 200 Hz to 800 Hz over a second: linear passes 500 Hz halfway, exponential 400 Hz.
    for (const char* curve : {"linear", "exponential"}) {
        const bool linear = std::string(curve) == "linear";
        const auto x =
            render(sound(std::string(R"({ "sampleRate": 22050, "voices": [ { "wave": "sine", "frequency": 200,
            "duration": 1, "slide": { "to": 800, "curve": ")") +
                         curve + R"(" } } ] })"));
        for (double t : {0.1, 0.5, 0.9}) {
            const double expected = linear ? 200.0 + 600.0 * t : 200.0 * std::pow(4.0, t);
            // The tolerance is relative because the crossings give a mean over 0.04 s, during
            // which the linear slide moves by 24 Hz.
            EXPECT_NEAR(frequencyAround(x, 22050, t), expected, expected * 0.02) << curve << " at " << t;
        }
    }
    // A slide in semitones is relative to the note: an octave down halves the frequency.
    const auto down = render(sound(R"({ "sampleRate": 22050, "voices": [ { "wave": "sine", "frequency": 440,
        "duration": 0.6, "slide": { "semitones": -12, "time": 0.2 } } ] })"));
    // Measured at 0.4 s, after the slide has ended at 0.2 s, so the pitch is steady: 440 * 2^(-12
    // / 12) = 220.
    EXPECT_NEAR(frequencyAround(down, 22050, 0.4), 220.0, 3.0);
}

// ---- filter -------------------------------------------------------------------------------

struct FilterCase {
    // Also the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    FilterType type;
    double cutoff;
    double tone;
    double gainLow, gainHigh;  ///< The output's level relative to the input's must lie between these.
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FilterCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class SynthFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SynthFilterTest, PassesOrCutsATone) {
    const FilterCase& c = GetParam();
    constexpr int kRate = 44100;
    // At this quality a second-order low-pass leaves 0.7071 of the level at its cutoff, which is
    // what the bounds 0.69 to 0.72 of LowPassHalvesPowerAtCutoff rest on.
    Biquad f(c.type, c.cutoff, 0.7071, kRate);
    std::vector<float> in(kRate / 5), out(in.size());
    // The filter carries state from sample to sample, so each input goes through once and in
    // order.
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * c.tone * static_cast<double>(i) / kRate));
        out[i] = f.process(in[i]);
    }
    // The first 0.05 s, 2205 samples, hold the filter's starting transient and are left out. The
    // remaining 0.15 s still hold 15 periods of the lowest tone, 100 Hz.
    const std::size_t settled = kRate / 20;
    const double gain = rms(out, settled) / rms(in, settled);
    EXPECT_GE(gain, c.gainLow);
    EXPECT_LE(gain, c.gainHigh);
}

// 12 dB per octave: three octaves past the cutoff leave about 1/64 of the level.
const FilterCase kFilterCases[] = {
    {"LowPassKeepsLowTone", FilterType::LowPass, 500, 100, 0.97, 1.03},
    {"LowPassCutsHighTone", FilterType::LowPass, 500, 4000, 0.0, 0.025},
    {"LowPassHalvesPowerAtCutoff", FilterType::LowPass, 1000, 1000, 0.69, 0.72},
    {"HighPassKeepsHighTone", FilterType::HighPass, 2000, 8000, 0.97, 1.03},
    {"HighPassCutsLowTone", FilterType::HighPass, 2000, 250, 0.0, 0.025},
};

// Gives names such as Tones/SynthFilterTest.PassesOrCutsATone/LowPassKeepsLowTone, so one case can
// be run by a filter.
INSTANTIATE_TEST_SUITE_P(Tones, SynthFilterTest, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SynthFilter, AppliesToTheVoiceItIsWrittenOn) {
    // Left open after the gain, so that the two renders differ in the filter alone.
    const std::string saw = R"({ "sampleRate": 44100, "voices": [ { "wave": "saw", "frequency": 3000, "duration": 0.2,
        "gain": 0.5)";
    const double plain = rms(render(sound(saw + "} ] }")));
    const double filtered = rms(render(sound(saw + R"(, "filter": { "type": "lowpass", "cutoff": 300 } } ] })")));
    // Keeps the comparison below from passing on near silence; an ideal saw with a peak of 0.5 has
    // an rms of about 0.29.
    EXPECT_GT(plain, 0.2);
    // The lowest partial, 3000 Hz, is ten times the cutoff, so a 12 dB filter leaves about 1/100
    // of it and less of the higher ones.
    EXPECT_LT(filtered, plain * 0.05);
}

// ---- the sequencer ------------------------------------------------------------------------

TEST(SynthSequencer, PlacesNotesOnTheBeat) {
    // 120 beats per minute: half a second per beat; the gate holds each note for half its length.
    const SoundDefinition s = sound(R"({ "sampleRate": 8000, "tempo": 120, "tracks": [
        { "instrument": { "wave": "sine", "envelope": { "attack": 0, "release": 0.1 } },
          "notes": "A4 - A5:2 | C4:1/2", "gate": 0.5, "repeat": 2 } ] })");
    // One pass is A4 for a beat, a beat of rest, A5 for two and C4 for half: 4.5 beats or 2.25 s,
    // which the repeat adds to each start. The bar line takes no time. A5 lasts 1 s, so its gate
    // is 0.5.
    const struct {
        double start, gate, hz;
    } expected[] = {{0.0, 0.25, 440.0},  {1.0, 0.5, 880.0},  {2.0, 0.125, 261.6256},
                    {2.25, 0.25, 440.0}, {3.25, 0.5, 880.0}, {4.25, 0.125, 261.6256}};
    // Must stop the test on a mismatch, since the loop indexes `expected` by the number of voices.
    ASSERT_EQ(s.voices.size(), std::size(expected));
    for (std::size_t i = 0; i < s.voices.size(); ++i) {
        EXPECT_NEAR(s.voices[i].start, expected[i].start, 1e-9) << "note " << i;
        EXPECT_NEAR(s.voices[i].gate, expected[i].gate, 1e-9) << "note " << i;
        EXPECT_NEAR(s.voices[i].frequency, expected[i].hz, 1e-3) << "note " << i;
    }
    // This is 4.475 s, a little before the last beat runs out at 4.5 s.
    EXPECT_NEAR(s.renderedLength(), 4.25 + 0.125 + 0.1, 1e-9)
        << "a sound that does not loop ends with its last release";
}

TEST(SynthSequencer, ALoopingPhraseWrapsItsLastReleaseToTheStart) {
    // Four beats are 2 s, or 16000 samples. A4 starts at 1.5 s, and its release from 2.0 to 2.2 s
    // is the part that either wraps to 0 to 0.2 s or lengthens the clip.
    const std::string phrase = R"({ "sampleRate": 8000, "tempo": 120, "tracks": [ { "instrument": { "wave": "sine",
        "envelope": { "attack": 0, "release": 0.2 } }, "notes": "- - - A4" } ], "loop": )";
    const auto looped = render(sound(phrase + "true }"));
    const auto once = render(sound(phrase + "false }"));
    ASSERT_EQ(looped.size(), 16000u) << "four beats, exactly";
    ASSERT_EQ(once.size(), 17600u) << "four beats and the release";
    EXPECT_GT(peakBetween(looped, 8000, 0.0, 0.15), 0.2f) << "the tail of the last note is heard at the start";
    EXPECT_EQ(peakBetween(once, 8000, 0.0, 0.15), 0.0f);
    // After the wrapped release ends at 0.2 s and before A4 starts at 1.5 s nothing sounds, so the
    // samples must be exactly 0.
    EXPECT_EQ(peakBetween(looped, 8000, 0.3, 1.4), 0.0f) << "the rests are silent";
}

struct NoteCase {
    const char* name;
    // Empty for a name that must be refused.
    std::optional<int> midi;
};

TEST(SynthNotes, NamesAndFrequencies) {
    // The number is 12 * (octave + 1) plus the semitone above C: A4 is 60 + 9 = 69, and B#3 is 48
    // + 11 + 1 = 60. Cb-1 would be -1 and G#9 would be 128, both outside 0 to 127.
    const NoteCase cases[] = {{"A4", 69},
                              {"C4", 60},
                              {"C#4", 61},
                              {"Db4", 61},
                              {"B#3", 60},
                              {"C-1", 0},
                              {"G9", 127},
                              {"H4", std::nullopt},
                              {"c4", std::nullopt},
                              {"A10", std::nullopt},
                              {"Cb-1", std::nullopt},
                              {"G#9", std::nullopt},
                              {"A", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(parseNoteName(c.name), c.midi) << c.name;
    // Twelve notes double the frequency: 81 is an octave above 69, hence 880.
    EXPECT_DOUBLE_EQ(noteFrequency(69), 440.0);
    EXPECT_NEAR(noteFrequency(60), 261.6256, 1e-4);
    EXPECT_NEAR(noteFrequency(81), 880.0, 1e-9);
}

// ---- every sound ----------------------------------------------------------------------------

TEST(SynthOutput, TheSameDefinitionGivesTheSameSamples) {
    for (const auto& s : fixtureSounds()) {
        const AudioClip a = renderClip(s.sound, s.key);
        const AudioClip b = renderClip(s.sound, s.key);
        EXPECT_EQ(a.samples(), b.samples()) << s.key;
    }
    const std::string noise = R"({ "sampleRate": 8000, "voices": [ { "wave": "noise", "duration": 0.1, "seed": )";
    EXPECT_EQ(render(sound(noise + "3 } ] }")), render(sound(noise + "3 } ] }")));
    // Guards the check above, which a renderer that ignored the seed would pass as well.
    EXPECT_NE(render(sound(noise + "3 } ] }")), render(sound(noise + "4 } ] }"))) << "the seed chooses the noise";
}

TEST(SynthOutput, EverySoundIsHeardAndPeaksBelowFullScale) {
    const auto sounds = fixtureSounds();
    // The loop and its checks by key say nothing about a sound that is absent, so the count is
    // pinned. It has to change along with the fixture files.
    ASSERT_EQ(sounds.size(), 8u);
    // One step of a 16-bit sample, the room that rounding to whole steps needs.
    constexpr float kLsb = 1.0f / 32767.0f;
    for (const auto& s : sounds) {
        const AudioClip clip = renderClip(s.sound, s.key);
        std::vector<float> x(clip.frameCount());
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = clip.sample(i);
        EXPECT_GT(rms(x), 0.02) << s.key;
        EXPECT_LE(clip.peak(), kCeiling + kLsb) << s.key;
        if (s.key == "laser") {
            EXPECT_NEAR(clip.peak(), 0.5f, kLsb) << "normalized to its own peak";
        }
        if (s.key == "crash") {
            EXPECT_NEAR(clip.peak(), kCeiling, kLsb) << "a mix far too loud is scaled down to the ceiling";
        }
    }
}

TEST(SynthOutput, LengthsFollowTheDefinition) {
    // The cases in turn: start, duration and release add up to 0.5 + 0.49 + 0.01 = 1 s; a given
    // length cuts a longer note; a length without voices still gives that many frames; three beats
    // at 60 per minute last 3 s though the only note is shorter.
    const struct {
        const char* json;
        std::size_t frames;
    } cases[] = {
        {R"({ "sampleRate": 8000, "voices": [ { "wave": "sine", "frequency": 100, "duration": 0.49, "start": 0.5,
             "envelope": { "release": 0.01 } } ] })",
         8000},
        {R"({ "sampleRate": 8000, "length": 0.25,
             "voices": [ { "wave": "sine", "frequency": 100, "duration": 1 } ] })",
         2000},
        {R"({ "sampleRate": 16000, "length": 0.5 })", 8000},
        {R"({ "sampleRate": 8000, "tempo": 60, "beats": 3,
             "tracks": [ { "instrument": { "wave": "saw" }, "notes": "C4" } ] })",
         24000},
    };
    for (const auto& c : cases) EXPECT_EQ(render(sound(c.json)).size(), c.frames) << c.json;
}
