// What the synthesizer adds to plain notes: exponential envelopes, band-pass and sweeping filters,
// vibrato, tremolo, detuning, and the echo and reverb on the whole mix, also around a loop's seam.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/sound_definition.h"
#include "engine/audio/synth.h"
#include "tests/engine/audio/signal_measures.h"

using namespace engine;
using namespace engine::synth;
using namespace signal_test;

namespace {

constexpr double kPi = std::numbers::pi;

// -30 dB, as an exponential fall that reaches exactly 0 at its end has it halfway (its -60 dB
// floor taken off and the rest stretched back to full span).
const double kHalfwayDown = (std::pow(10.0, -1.5) - 1e-3) / (1.0 - 1e-3);

double decibels(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace

// ---- envelope -----------------------------------------------------------------------------

TEST(SynthEnvelopeCurve, ExponentialDecayAndReleaseFallSixtyDecibelsOverTheirTime) {
    Envelope e{0.0, 1.0, 0.5, 2.0};
    e.curve = EnvelopeCurve::Exponential;
    const struct {
        double t, gate, level;
    } cases[] = {
        {0.0, 10.0, 1.0},  {0.5, 10.0, 1.0 - 0.5 * (1.0 - kHalfwayDown)},  // halfway from full to the sustain
        {1.0, 10.0, 0.5},  {5.0, 10.0, 0.5},
        {10.0, 10.0, 0.5}, {11.0, 10.0, 0.5 * kHalfwayDown},
        {12.0, 10.0, 0.0}, {1.5, 0.5, (1.0 - 0.5 * (1.0 - kHalfwayDown)) * kHalfwayDown},  // let go during the decay
    };
    for (const auto& c : cases) EXPECT_NEAR(e.level(c.t, c.gate), c.level, 1e-9) << "t " << c.t << ", gate " << c.gate;
    e.curve = EnvelopeCurve::Linear;
    EXPECT_NEAR(e.level(11.0, 10.0), 0.25, 1e-9) << "linear stays the default shape";
}

// ---- filters ------------------------------------------------------------------------------

struct BandCase {
    const char* name;
    double cutoff, q, tone;
    double gainLow, gainHigh;
};

TEST(SynthBandPass, PassesTheCutoffAndCutsEitherSide) {
    // |H| = 1 / sqrt(1 + q^2 (x - 1/x)^2) at x = tone / cutoff: 0.18 three octaves off at q 0.7071,
    // 0.03 at q 4.
    const BandCase cases[] = {
        {"AtCutoff", 1000, 0.7071, 1000, 0.97, 1.03},       {"ThreeOctavesUp", 1000, 0.7071, 8000, 0.15, 0.2},
        {"ThreeOctavesDown", 1000, 0.7071, 125, 0.15, 0.2}, {"NarrowAtCutoff", 2000, 4.0, 2000, 0.97, 1.03},
        {"NarrowOctaveUp", 2000, 4.0, 4000, 0.15, 0.19},    {"NarrowThreeOctavesDown", 2000, 4.0, 250, 0.0, 0.04},
    };
    constexpr int kRate = 44100;
    for (const auto& c : cases) {
        Biquad f(FilterType::BandPass, c.cutoff, c.q, kRate);
        std::vector<float> in(kRate / 2), out(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            in[i] = static_cast<float>(std::sin(2.0 * kPi * c.tone * static_cast<double>(i) / kRate));
            out[i] = f.process(in[i]);
        }
        const double gain = rms(out, kRate, 0.1) / rms(in, kRate, 0.1);
        EXPECT_GE(gain, c.gainLow) << c.name;
        EXPECT_LE(gain, c.gainHigh) << c.name;
    }
}

TEST(SynthFilterSweep, RetuningKeepsTheFiltersState) {
    // Re-tuned to the same cutoff as the sweep does, a filter must give exactly the samples of one
    // left alone: a re-tune that dropped the state would click at every step of a sweep.
    Biquad alone(FilterType::LowPass, 700, 2.0, 22050);
    Biquad retuned(FilterType::LowPass, 700, 2.0, 22050);
    for (int i = 0; i < 4000; ++i) {
        const auto x = static_cast<float>(std::sin(0.05 * i) + 0.3 * std::sin(1.3 * i));
        if (i % 16 == 0) retuned.tune(FilterType::LowPass, 700, 2.0, 22050);
        ASSERT_EQ(alone.process(x), retuned.process(x)) << "sample " << i;
    }
}

TEST(SynthFilterSweep, CutoffMovesOverItsTimeOrTheWholeNote) {
    Voice v;
    v.gate = 2.0;
    v.cutoff = 200.0;
    v.cutoffTo = 3200.0;
    const struct {
        double time;
        SlideCurve curve;
        double t, hz;
    } cases[] = {
        {1.0, SlideCurve::Exponential, 0.0, 200.0},  {1.0, SlideCurve::Exponential, 0.5, 800.0},
        {1.0, SlideCurve::Exponential, 1.5, 3200.0}, {1.0, SlideCurve::Linear, 0.5, 1700.0},
        {0.0, SlideCurve::Exponential, 1.0, 800.0},  // no time: over the whole gate
    };
    for (const auto& c : cases) {
        v.cutoffTime = c.time;
        v.cutoffCurve = c.curve;
        EXPECT_NEAR(v.cutoffAt(c.t), c.hz, 1e-6) << "time " << c.time << ", t " << c.t;
    }
    v.cutoffTo = 0.0;
    EXPECT_DOUBLE_EQ(v.cutoffAt(1.0), 200.0) << "no sweep: the cutoff stays";
}

TEST(SynthFilterSweep, ACutoffSweptUpBrightensTheNoise) {
    // Low-passed noise crosses zero more often the higher its cutoff: the swept sound starts as
    // dull as the fixed one and ends many times brighter.
    const int rate = 22050;
    const std::string noise = R"({ "sampleRate": 22050, "voices": [ { "wave": "noise", "duration": 1,
        "filter": { "type": "lowpass", "cutoff": 250)";
    const auto swept = render(sound(noise + R"(, "to": 4000 } } ] })"));
    const auto fixed = render(sound(noise + " } } ] }"));
    const double sweptStart = zeroCrossingRate(swept, rate, 0.0, 0.1),
                 sweptEnd = zeroCrossingRate(swept, rate, 0.8, 1.0);
    const double fixedStart = zeroCrossingRate(fixed, rate, 0.0, 0.1),
                 fixedEnd = zeroCrossingRate(fixed, rate, 0.8, 1.0);
    EXPECT_NEAR(sweptStart / fixedStart, 1.0, 0.3);
    EXPECT_GT(sweptEnd / fixedEnd, 5.0);
    EXPECT_NEAR(fixedEnd / fixedStart, 1.0, 0.4) << "a fixed cutoff stays where it is";
}

// ---- vibrato, tremolo, detune -------------------------------------------------------------

TEST(SynthWobble, VibratoSwingsThePitchAndTremoloTheLevel) {
    Voice v;
    v.frequency = 440.0;
    v.gate = 1.0;
    v.vibratoRate = 5.0;
    v.vibratoDepth = 1.0;
    v.tremoloRate = 4.0;
    v.tremoloDepth = 0.6;
    const double up = 440.0 * std::pow(2.0, 1.0 / 12.0), down = 440.0 / std::pow(2.0, 1.0 / 12.0);
    const struct {
        double t, hz;
    } pitch[] = {{0.0, 440.0}, {0.05, up}, {0.1, 440.0}, {0.15, down}, {0.2, 440.0}};  // 5 Hz: a period of 0.2 s
    for (const auto& c : pitch) EXPECT_NEAR(v.frequencyAt(c.t), c.hz, 1e-6) << "t " << c.t;
    const struct {
        double t, level;
    } level[] = {{0.0, 1.0}, {0.0625, 0.7}, {0.125, 0.4}, {0.1875, 0.7}, {0.25, 1.0}};  // 4 Hz: 0.25 s
    for (const auto& c : level) EXPECT_NEAR(v.tremoloAt(c.t), c.level, 1e-9) << "t " << c.t;

    // Heard: the pitch at the top and the bottom of a slow vibrato, the dip of a full tremolo.
    const int rate = 22050;
    const auto vibrato = render(sound(R"({ "sampleRate": 22050, "voices": [ { "wave": "sine", "frequency": 440,
        "duration": 1, "vibrato": { "rate": 1, "depth": 2 } } ] })"));
    EXPECT_NEAR(frequencyAround(vibrato, rate, 0.25), 440.0 * std::pow(2.0, 2.0 / 12.0), 6.0);
    EXPECT_NEAR(frequencyAround(vibrato, rate, 0.75), 440.0 / std::pow(2.0, 2.0 / 12.0), 6.0);
    const auto tremolo = render(sound(R"({ "sampleRate": 22050, "voices": [ { "wave": "sine", "frequency": 440,
        "duration": 1, "gain": 0.5, "tremolo": { "rate": 2, "depth": 1 } } ] })"));
    EXPECT_LT(peak(tremolo, rate, 0.24, 0.26), 0.02f) << "silent at the bottom of the dip";
    EXPECT_NEAR(peak(tremolo, rate, 0.49, 0.51), 0.5f, 0.01f) << "back to full level";
}

TEST(SynthDetune, MovesNotesAndTheirSlidesByCents) {
    const struct {
        const char* json;
        double hz, slideTo;
    } cases[] = {
        {R"({ "tempo": 60, "tracks": [ { "instrument": { "wave": "saw", "detune": 1200 }, "notes": "A4" } ] })", 880.0,
         0.0},
        {R"({ "tempo": 60, "tracks": [ { "instrument": { "wave": "saw", "detune": -1200,
             "slide": { "semitones": 12 } }, "notes": "A4" } ] })",
         220.0, 440.0},
        {R"({ "voices": [ { "wave": "sine", "frequency": 400, "duration": 1, "detune": 1200,
             "slide": { "to": 100 } } ] })",
         800.0, 200.0},
        {R"({ "voices": [ { "wave": "sine", "frequency": 440, "duration": 1, "detune": 10 } ] })",
         440.0 * std::pow(2.0, 10.0 / 1200.0), 0.0},
    };
    for (const auto& c : cases) {
        const SoundDefinition s = sound(c.json);
        ASSERT_EQ(s.voices.size(), 1u) << c.json;
        EXPECT_NEAR(s.voices[0].frequency, c.hz, 1e-6) << c.json;
        EXPECT_NEAR(s.voices[0].slideTo, c.slideTo, 1e-6) << c.json;
    }
}

// ---- echo and reverb ----------------------------------------------------------------------

TEST(SynthEcho, RepeatsTheSoundEachDelayLaterAndSofterByTheFeedback) {
    // A 10 ms click; repeats every 0.1 s, the first at 0.8 of it, each later one half the last.
    const int rate = 22050;
    const std::string click = R"({ "sampleRate": 22050, "gain": 0.5, "voices": [ { "wave": "sine", "frequency": 1000,
        "duration": 0.005, "envelope": { "attack": 0, "release": 0.005 } } ], "echo": { "delay": 0.1, "feedback": 0.5,
        "wet": 0.8)";
    const SoundDefinition s = sound(click + " } }");
    // 0.5^10 is the first repeat below -60 dB: ten repeats and one delay more.
    EXPECT_NEAR(s.renderedLength(), 0.01 + 1.1, 1e-9);
    const auto x = render(s);
    EXPECT_EQ(x.size(), static_cast<std::size_t>(std::llround(1.11 * rate)));
    const float first = peak(x, rate, 0.0, 0.02);
    for (int n = 1; n <= 4; ++n) {
        const float expected = first * 0.8f * std::pow(0.5f, static_cast<float>(n - 1));
        EXPECT_NEAR(peak(x, rate, 0.1 * n, 0.1 * n + 0.02), expected, first * 0.02f) << "repeat " << n;
        EXPECT_LT(peak(x, rate, 0.1 * n - 0.07, 0.1 * n - 0.01), first * 0.001f) << "silence before repeat " << n;
    }
    // Damping dulls each repeat that goes round again, so a bright click's later ones come back
    // weaker still; the first is the sound itself.
    const auto damped = render(sound(click + R"(, "damping": 0.9 } })"));
    EXPECT_NEAR(peak(damped, rate, 0.1, 0.12), peak(x, rate, 0.1, 0.12), 1e-6f);
    EXPECT_LT(peak(damped, rate, 0.3, 0.32), peak(x, rate, 0.3, 0.32) * 0.5f);
}

TEST(SynthReverb, RingsOnAndDiesAwayOverItsDecay) {
    const int rate = 22050;
    const std::string burst = R"({ "sampleRate": 22050, "gain": 0.3, "voices": [ { "wave": "noise", "duration": 0.1,
        "envelope": { "attack": 0, "release": 0 } } ])";
    const SoundDefinition s = sound(burst + R"(, "reverb": { "decay": 1, "wet": 1, "damping": 0 } })");
    EXPECT_NEAR(s.renderedLength(), 0.1 + 1.0, 1e-9) << "the ring is part of the sound";
    const auto x = render(s);
    const double early = rms(x, rate, 0.15, 0.2), late = rms(x, rate, 0.65, 0.7);
    EXPECT_GT(early, 0.005) << "the room rings after the burst";
    EXPECT_NEAR(decibels(late / early), -30.0, 4.0) << "60 dB per second of decay";
    // Damping takes the highs out faster, so the whole ring falls faster.
    const auto damped = render(sound(burst + R"(, "reverb": { "decay": 1, "wet": 1, "damping": 0.6 } })"));
    EXPECT_LT(rms(damped, rate, 0.65, 0.7) / rms(damped, rate, 0.15, 0.2), late / early * 0.7);

    // Wet 0 leaves the sound itself untouched.
    const auto dry = render(sound(burst + " }"));
    const auto none = render(sound(burst + R"(, "reverb": { "decay": 1, "wet": 0, "damping": 0 } })"));
    ASSERT_EQ(none.size(), x.size());
    for (std::size_t i = 0; i < dry.size(); ++i) ASSERT_EQ(none[i], dry[i]) << "sample " << i;
    EXPECT_EQ(peak(none, rate, 0.11), 0.0f);

    // At wet 1 the room is about as loud as a steady sound in it: the two add up to twice the power.
    const std::string steady = R"({ "sampleRate": 22050, "gain": 0.2, "length": 3, "voices": [ { "wave": "noise",
        "duration": 3 } ])";
    const double plain = rms(render(sound(steady + " }")), rate, 1.0, 3.0);
    const double roomy = rms(render(sound(steady + R"(, "reverb": { "decay": 1.5, "wet": 1 } })")), rate, 1.0, 3.0);
    EXPECT_NEAR(roomy / plain, std::sqrt(2.0), 0.25);
}

TEST(SynthLoopEffects, ALoopSoundsAsIfItHadAlwaysBeenPlaying) {
    // A looping second with a note near its end whose release, echoes and ring run past the seam,
    // against the same note played four times a second apart: the fourth second of that is what
    // the loop must be, tails of the earlier plays included.
    const std::string effects = R"("echo": { "delay": 0.3, "feedback": 0.3, "damping": 0.2 },
        "reverb": { "decay": 0.4, "wet": 0.6 })";
    const std::string note = R"({ "wave": "noise", "seed": 5, "duration": 0.1, "gain": 0.2,
        "envelope": { "release": 0.2 }, "filter": { "type": "lowpass", "cutoff": 1200 }, "start": )";
    const auto loop = render(sound(R"({ "sampleRate": 8000, "loop": true, "length": 1, "voices": [ )" + note +
                                   "0.85 } ], " + effects + " }"));
    const auto played = render(sound(R"({ "sampleRate": 8000, "length": 4, "voices": [ )" + note + "0.85 }, " + note +
                                     "1.85 }, " + note + "2.85 }, " + note + "3.85 } ], " + effects + " }"));
    ASSERT_EQ(loop.size(), 8000u);
    ASSERT_EQ(played.size(), 32000u);
    EXPECT_GT(peak(loop, 8000, 0.0, 0.1), 0.01f) << "the tails are heard at the start";
    for (std::size_t i = 0; i < loop.size(); ++i) ASSERT_NEAR(loop[i], played[24000 + i], 2e-3f) << "sample " << i;
}
