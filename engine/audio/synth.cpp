#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"

namespace engine::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// PolyBLEP: smooths the jump of a square or saw over the sample on either side of it, which
// takes out most of the aliasing a plain jump folds back into the audible range.
double blep(double phase, double step) {
    if (step <= 0.0) return 0.0;
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Rises from 0 like a sine, so that a triangle note starts without a step.
double triangle(double phase) {
    if (phase < 0.25) return 4.0 * phase;
    if (phase < 0.75) return 2.0 - 4.0 * phase;
    return 4.0 * phase - 4.0;
}

double noiseValue(Random& rng) { return rng.value() * 2.0 - 1.0; }

// ln(1000): an exponential fall over its time ends 60 dB below where it began.
constexpr double kSixtyDecibels = 6.907755278982137;

// How far an exponential fall has come after the part `u` in [0, 1] of its time: 0 at the start,
// 1 at the end, with the -60 dB remainder taken off so that it ends exactly where it should.
double exponentialFall(double u) {
    static const double floor = std::exp(-kSixtyDecibels);
    return (1.0 - std::exp(-kSixtyDecibels * u)) / (1.0 - floor);
}

// A moving value (pitch, cutoff) from `from` to `to` over `span` seconds; exponential moves by
// equal ratios per second, as the ear hears pitch and brightness.
double glide(double from, double to, double span, SlideCurve curve, double t) {
    if (span <= 0.0) return to;
    const double u = std::clamp(t / span, 0.0, 1.0);
    if (curve == SlideCurve::Exponential && from > 0.0 && to > 0.0) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}

// Pitch, loudness and cutoff are worked out every this many samples and drawn as straight lines
// in between (the cutoff is held): the powers, exponentials and sines they take then cost little
// per sample, and a third of a millisecond is far too short for a step to be heard.
constexpr long long kControlBlock = 16;

// Mixes one voice into `mix`, which holds the whole sound; a looping sound wraps the voice's
// tail around to the start.
void renderVoice(const Voice& v, int sampleRate, bool loop, std::vector<float>& mix) {
    const auto total = static_cast<long long>(mix.size());
    if (total == 0) return;
    const double rate = sampleRate;
    const long long first = std::llround(v.start * rate);
    const auto count = static_cast<long long>(std::ceil(v.length() * rate));
    Biquad filter = v.filter == FilterType::None ? Biquad() : Biquad(v.filter, v.cutoff, v.q, rate);
    const bool sweeps = v.filter != FilterType::None && v.cutoffTo > 0.0;
    const bool tremolo = v.tremoloDepth > 0.0 && v.tremoloRate > 0.0;
    struct Controls {
        double step;  ///< Of the phase per sample.
        double level;
    };
    const auto controlsAt = [&](long long k) {
        const double t = static_cast<double>(k) / rate;
        double level = v.envelope.level(t, v.gate) * v.gain;
        if (tremolo) level *= v.tremoloAt(t);
        return Controls{std::clamp(v.frequencyAt(t) / rate, 0.0, 0.5), level};
    };
    Random rng(v.seed);
    double held = noiseValue(rng);
    double phase = 0.0;
    Controls from = controlsAt(0);
    for (long long block = 0; block < count; block += kControlBlock) {
        const Controls to = controlsAt(block + kControlBlock);
        if (sweeps) filter.tune(v.filter, v.cutoffAt(static_cast<double>(block) / rate), v.q, rate);
        for (long long k = block; k < std::min(count, block + kControlBlock); ++k) {
            long long at = first + k;
            if (loop) at %= total;
            else if (at >= total) return;
            const double u = static_cast<double>(k - block) / kControlBlock;
            const double step = from.step + (to.step - from.step) * u;
            double x = 0.0;
            switch (v.wave) {
                case Wave::Sine: x = std::sin(kTwoPi * phase); break;
                case Wave::Square: {
                    x = phase < v.duty ? 1.0 : -1.0;
                    double fall = phase + 1.0 - v.duty;
                    fall -= std::floor(fall);
                    x += blep(phase, step) - blep(fall, step);
                    break;
                }
                case Wave::Saw: x = 2.0 * phase - 1.0 - blep(phase, step); break;
                case Wave::Triangle: x = triangle(phase); break;
                case Wave::Noise: x = step > 0.0 ? held : noiseValue(rng); break;
            }
            phase += step;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                if (v.wave == Wave::Noise) held = noiseValue(rng);
            }
            const double level = from.level + (to.level - from.level) * u;
            mix[static_cast<std::size_t>(at)] += static_cast<float>(filter.process(static_cast<float>(x)) * level);
        }
        from = to;
    }
}

// Runs `effect` over the mix, sample by sample, the effect adding its own output to each sample.
// Without a loop the mix already has room for the tail. A looping mix is run on with silence for
// `tail` seconds and what rings past its end is added at its start: the effect then sounds as if
// the loop had always been playing, and the seam stays smooth.
template <class Effect>
void applyEffect(std::vector<float>& mix, bool loop, double tail, int sampleRate, Effect effect) {
    const std::size_t size = mix.size();
    if (size == 0) return;
    if (!loop) {
        for (float& s : mix) s = effect(s);
        return;
    }
    std::vector<float> run(size + static_cast<std::size_t>(std::ceil(std::min(tail, kMaxLength) * sampleRate)), 0.0f);
    std::copy(mix.begin(), mix.end(), run.begin());
    for (float& s : run) s = effect(s);
    std::copy(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(size), mix.begin());
    for (std::size_t i = size; i < run.size(); ++i) mix[i % size] += run[i];
}

// A circular delay line of a fixed number of samples.
class DelayLine {
public:
    explicit DelayLine(std::size_t length) : buffer_(std::max<std::size_t>(1, length), 0.0f) {}
    /// The sample written `length` samples ago.
    float read() const { return buffer_[at_]; }
    void write(float x) {
        buffer_[at_] = x;
        if (++at_ == buffer_.size()) at_ = 0;
    }

private:
    std::vector<float> buffer_;
    std::size_t at_ = 0;
};

// A feedback delay: each repeat `feedback` times the one before, through a one-pole low-pass.
class EchoEffect {
public:
    EchoEffect(const Echo& e, int sampleRate)
        : line_(static_cast<std::size_t>(std::llround(e.delay * sampleRate))), e_(e) {}
    float operator()(float x) {
        const float repeat = line_.read();
        // The damping filter sits in the loop, so later repeats are duller than earlier ones.
        lowpassed_ = static_cast<float>(repeat * (1.0 - e_.damping) + lowpassed_ * e_.damping);
        line_.write(static_cast<float>(x + lowpassed_ * e_.feedback));
        return static_cast<float>(x + repeat * e_.wet);
    }

private:
    DelayLine line_;
    Echo e_;
    float lowpassed_ = 0.0f;
};

// A mono room in the manner of Schroeder and Moorer: eight feedback combs with low-passed loops
// in parallel, then four all-passes in series to smear the echoes into a wash.
class ReverbEffect {
public:
    ReverbEffect(const Reverb& r, int sampleRate) : r_(r) {
        // Delays (in samples at 44.1 kHz) without common factors, so that the combs' echoes
        // do not pile up on the same instants and ring as a pitch.
        static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr int kAllPasses[] = {556, 441, 341, 225};
        const double scale = sampleRate / 44100.0;
        for (int d : kCombs) {
            const auto length = static_cast<std::size_t>(std::max(1.0, std::round(d * scale)));
            // The loop gain that makes this comb fall by 60 dB in `decay` seconds.
            const double g = std::pow(10.0, -3.0 * static_cast<double>(length) / (r.decay * sampleRate));
            // Scales the comb to about the power it was given (white noise in, 1 / (1 - g^2) out),
            // and the sum of eight uncorrelated combs back to one.
            combs_.push_back({DelayLine(length), g, std::sqrt(1.0 - g * g) / std::sqrt(8.0), 0.0});
        }
        for (int d : kAllPasses)
            allPasses_.emplace_back(static_cast<std::size_t>(std::max(1.0, std::round(d * scale))));
    }
    float operator()(float x) {
        double sum = 0.0;
        for (Comb& c : combs_) {
            const double out = c.line.read();
            c.lowpassed = out * (1.0 - r_.damping) + c.lowpassed * r_.damping;
            c.line.write(static_cast<float>(x + c.lowpassed * c.feedback));
            sum += out * c.scale;
        }
        for (DelayLine& a : allPasses_) {
            const double delayed = a.read();
            const double in = sum + delayed * 0.5;
            a.write(static_cast<float>(in));
            sum = delayed - in * 0.5;
        }
        return static_cast<float>(x + sum * r_.wet);
    }

private:
    struct Comb {
        DelayLine line;
        double feedback;
        double scale;
        double lowpassed;
    };
    Reverb r_;
    std::vector<Comb> combs_;
    std::vector<DelayLine> allPasses_;
};

}  // namespace

double Envelope::level(double t, double gate) const {
    const bool exponential = curve == EnvelopeCurve::Exponential;
    const auto held = [this, exponential](double tau) {
        if (tau < attack) return tau / attack;
        tau -= attack;
        if (tau < decay) return 1.0 - (1.0 - sustain) * (exponential ? exponentialFall(tau / decay) : tau / decay);
        return sustain;
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    const double r = t - gate;
    if (r >= release) return 0.0;
    return held(gate) * (1.0 - (exponential ? exponentialFall(r / release) : r / release));
}

Biquad::Biquad(FilterType type, double cutoffHz, double q, double sampleRate) { tune(type, cutoffHz, q, sampleRate); }

void Biquad::tune(FilterType type, double cutoffHz, double q, double sampleRate) {
    if (type == FilterType::None || sampleRate <= 0.0) {
        b0_ = 1.0, b1_ = b2_ = a1_ = a2_ = 0.0;
        return;
    }
    const double nyquist = sampleRate * 0.5;
    const double fc = std::clamp(cutoffHz, 1e-3, nyquist * 0.999);
    const double w0 = kTwoPi * fc / sampleRate;
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 1e-3));
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha;
    if (type == FilterType::LowPass) {
        b0_ = (1.0 - c) * 0.5 / a0;
        b1_ = (1.0 - c) / a0;
        b2_ = b0_;
    } else if (type == FilterType::HighPass) {
        b0_ = (1.0 + c) * 0.5 / a0;
        b1_ = -(1.0 + c) / a0;
        b2_ = b0_;
    } else {
        b0_ = alpha / a0;
        b1_ = 0.0;
        b2_ = -b0_;
    }
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::process(float x) {
    // Transposed direct form II, in doubles: a low cutoff at 44.1 kHz puts the poles close to
    // the unit circle, where single precision drifts.
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

double Voice::frequencyAt(double t) const {
    double f = slideTo > 0.0 ? glide(frequency, slideTo, slideTime > 0.0 ? slideTime : gate, slideCurve, t) : frequency;
    if (vibratoDepth > 0.0 && vibratoRate > 0.0)
        f *= std::pow(2.0, vibratoDepth * std::sin(kTwoPi * vibratoRate * t) / 12.0);
    return f;
}

double Voice::cutoffAt(double t) const {
    if (cutoffTo <= 0.0) return cutoff;
    return glide(cutoff, cutoffTo, cutoffTime > 0.0 ? cutoffTime : gate, cutoffCurve, t);
}

double Voice::tremoloAt(double t) const {
    if (tremoloDepth <= 0.0 || tremoloRate <= 0.0) return 1.0;
    return 1.0 - tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * tremoloRate * t));
}

double Echo::tail() const {
    if (delay <= 0.0) return 0.0;
    // Repeats until one is 60 dB down; the damping only makes them die sooner.
    const double repeats = feedback > 0.0 ? std::ceil(kSixtyDecibels / -std::log(feedback)) : 0.0;
    return delay * (repeats + 1.0);
}

double SoundDefinition::renderedLength() const {
    if (length > 0.0) return std::min(length, kMaxLength);
    double end = 0.0;
    for (const Voice& v : voices) end = std::max(end, v.start + v.length());
    if (end > 0.0) end += echo.tail() + reverb.tail();
    return std::min(end, kMaxLength);
}

std::vector<float> render(const SoundDefinition& sound) {
    const int rate = std::max(1, sound.sampleRate);
    std::vector<float> mix(static_cast<std::size_t>(std::llround(sound.renderedLength() * rate)), 0.0f);
    const bool loop = sound.loop && sound.length > 0.0;
    for (const Voice& v : sound.voices) renderVoice(v, rate, loop, mix);
    if (sound.echo.delay > 0.0) applyEffect(mix, loop, sound.echo.tail(), rate, EchoEffect(sound.echo, rate));
    if (sound.reverb.decay > 0.0)
        // Half as long again as its -60 dB time, so that what is cut off at the fold is inaudible.
        applyEffect(mix, loop, sound.reverb.tail() * 1.5, rate, ReverbEffect(sound.reverb, rate));

    float peak = 0.0f;
    for (float& s : mix) {
        s = static_cast<float>(s * sound.gain);
        peak = std::max(peak, std::abs(s));
    }
    const auto ceiling = static_cast<float>(kCeiling);
    float scale = 1.0f;
    if (sound.normalize > 0.0 && peak > 0.0f) scale = std::min(static_cast<float>(sound.normalize), ceiling) / peak;
    else if (peak > ceiling) scale = ceiling / peak;
    if (scale != 1.0f)
        for (float& s : mix) s *= scale;
    return mix;
}

AudioClip renderClip(const SoundDefinition& sound, std::string name) {
    const std::vector<float> mix = render(sound);
    return AudioClip::fromFloat(std::move(name), std::max(1, sound.sampleRate), 1, mix);
}

double noteFrequency(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

}  // namespace engine::synth
