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

// Mixes one voice into `mix`, which holds the whole sound; a looping sound wraps the voice's
// tail around to the start.
void renderVoice(const Voice& v, int sampleRate, bool loop, std::vector<float>& mix) {
    const auto total = static_cast<long long>(mix.size());
    if (total == 0) return;
    const double rate = sampleRate;
    const long long first = std::llround(v.start * rate);
    const auto count = static_cast<long long>(std::ceil(v.length() * rate));
    Biquad filter = v.filter == FilterType::None ? Biquad() : Biquad(v.filter, v.cutoff, v.q, rate);
    Random rng(v.seed);
    double held = noiseValue(rng);
    double phase = 0.0;
    for (long long k = 0; k < count; ++k) {
        long long at = first + k;
        if (loop) at %= total;
        else if (at >= total) break;
        const double t = static_cast<double>(k) / rate;
        const double step = std::clamp(v.frequencyAt(t) / rate, 0.0, 0.5);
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
        const double y = filter.process(static_cast<float>(x));
        mix[static_cast<std::size_t>(at)] += static_cast<float>(y * v.envelope.level(t, v.gate) * v.gain);
    }
}

}  // namespace

double Envelope::level(double t, double gate) const {
    const auto held = [this](double tau) {
        if (tau < attack) return tau / attack;
        tau -= attack;
        if (tau < decay) return 1.0 - (1.0 - sustain) * tau / decay;
        return sustain;
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    const double r = t - gate;
    if (r >= release) return 0.0;
    return held(gate) * (1.0 - r / release);
}

Biquad::Biquad(FilterType type, double cutoffHz, double q, double sampleRate) {
    if (type == FilterType::None || sampleRate <= 0.0) return;
    const double nyquist = sampleRate * 0.5;
    const double fc = std::clamp(cutoffHz, 1e-3, nyquist * 0.999);
    const double w0 = kTwoPi * fc / sampleRate;
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 1e-3));
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha;
    if (type == FilterType::LowPass) {
        b0_ = (1.0 - c) * 0.5 / a0;
        b1_ = (1.0 - c) / a0;
    } else {
        b0_ = (1.0 + c) * 0.5 / a0;
        b1_ = -(1.0 + c) / a0;
    }
    b2_ = b0_;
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
    if (slideTo <= 0.0) return frequency;
    const double span = slideTime > 0.0 ? slideTime : gate;
    if (span <= 0.0) return slideTo;
    const double u = std::clamp(t / span, 0.0, 1.0);
    if (slideCurve == SlideCurve::Exponential && frequency > 0.0)
        return frequency * std::pow(slideTo / frequency, u);
    return frequency + (slideTo - frequency) * u;
}

double SoundDefinition::renderedLength() const {
    if (length > 0.0) return std::min(length, kMaxLength);
    double end = 0.0;
    for (const Voice& v : voices) end = std::max(end, v.start + v.length());
    return std::min(end, kMaxLength);
}

std::vector<float> render(const SoundDefinition& sound) {
    const int rate = std::max(1, sound.sampleRate);
    std::vector<float> mix(static_cast<std::size_t>(std::llround(sound.renderedLength() * rate)), 0.0f);
    const bool loop = sound.loop && sound.length > 0.0;
    for (const Voice& v : sound.voices) renderVoice(v, rate, loop, mix);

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
