#include "engine/audio/ima_adpcm.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace engine {

namespace {

constexpr std::array<int, 89> kStepSizes = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 8> kIndexShift = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr std::size_t kHeaderBytes = 4;

// The decoder's state, which the encoder keeps in step with so that both make the same samples.
struct Channel {
    int predicted = 0;
    int index = 0;

    // Applies one 4-bit step and returns the new sample.
    int apply(int code) {
        const int step = kStepSizes[static_cast<std::size_t>(index)];
        int delta = step >> 3;
        if (code & 4) delta += step;
        if (code & 2) delta += step >> 1;
        if (code & 1) delta += step >> 2;
        predicted = std::clamp(code & 8 ? predicted - delta : predicted + delta, -32768, 32767);
        index = std::clamp(index + kIndexShift[static_cast<std::size_t>(code & 7)], 0, 88);
        return predicted;
    }

    // Takes the step whose sample lands nearest to `sample` (of all sixteen, which is better than
    // the usual bit-by-bit quantizer at a clipped edge and costs nothing worth counting at build time).
    int encode(int sample) {
        int best = 0;
        int bestError = 1 << 30;
        for (int code = 0; code < 16; ++code) {
            Channel trial = *this;
            const int error = std::abs(trial.apply(code) - sample);
            if (error < bestError) {
                best = code;
                bestError = error;
            }
        }
        apply(best);
        return best;
    }
};

std::size_t channelBlockBytes(std::size_t blockFrames) { return kHeaderBytes + blockFrames / 2; }

}  // namespace

std::size_t adpcmEncodedSize(std::size_t frames, int channels) {
    const std::size_t whole = frames / kAdpcmBlockFrames;
    const std::size_t last = frames % kAdpcmBlockFrames;
    std::size_t perChannel = whole * channelBlockBytes(kAdpcmBlockFrames);
    if (last > 0) perChannel += channelBlockBytes(last);
    return perChannel * static_cast<std::size_t>(channels);
}

std::vector<std::uint8_t> encodeAdpcm(std::span<const std::int16_t> samples, int channels) {
    const auto stride = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / stride;
    std::vector<std::uint8_t> out;
    out.reserve(adpcmEncodedSize(frames, channels));
    Channel state[2];
    // The step size adapts only a little per sample; started at its smallest, it would smear a
    // sound that opens loud (a hit, a drum) for its first hundred samples. So each channel starts
    // on the step index that codes the opening best.
    for (std::size_t c = 0; c < stride; ++c) {
        const std::size_t probe = std::min<std::size_t>(frames, 256);
        double bestError = -1.0;
        for (int index = 0; index <= 88; ++index) {
            Channel trial;
            trial.predicted = probe > 0 ? samples[c] : 0;
            trial.index = index;
            double error = 0.0;
            for (std::size_t i = 1; i < probe; ++i) {
                const int sample = samples[i * stride + c];
                trial.encode(sample);
                error += static_cast<double>(trial.predicted - sample) * (trial.predicted - sample);
            }
            if (bestError < 0.0 || error < bestError) {
                bestError = error;
                state[c].index = index;
            }
        }
    }
    for (std::size_t start = 0; start < frames; start += kAdpcmBlockFrames) {
        const std::size_t count = std::min(kAdpcmBlockFrames, frames - start);
        for (std::size_t c = 0; c < stride; ++c) {
            Channel& ch = state[c];
            const int first = samples[start * stride + c];
            // Each block starts exactly on its first sample, so it decodes alone.
            ch.predicted = first;
            out.push_back(static_cast<std::uint8_t>(first & 0xFF));
            out.push_back(static_cast<std::uint8_t>((first >> 8) & 0xFF));
            out.push_back(static_cast<std::uint8_t>(ch.index));
            out.push_back(0);
            std::uint8_t pending = 0;
            for (std::size_t i = 1; i < count; ++i) {
                const int code = ch.encode(samples[(start + i) * stride + c]);
                if (i % 2 == 1) {
                    pending = static_cast<std::uint8_t>(code);
                } else {
                    out.push_back(static_cast<std::uint8_t>(pending | (code << 4)));
                }
            }
            if (count % 2 == 0) out.push_back(pending);  // an odd number of steps leaves a half byte
        }
    }
    return out;
}

std::optional<std::vector<std::int16_t>> decodeAdpcm(std::span<const std::uint8_t> bytes, std::size_t frames,
                                                     int channels) {
    if (channels != 1 && channels != 2) return std::nullopt;
    if (bytes.size() != adpcmEncodedSize(frames, channels)) return std::nullopt;
    const auto stride = static_cast<std::size_t>(channels);
    std::vector<std::int16_t> samples(frames * stride);
    std::size_t at = 0;
    for (std::size_t start = 0; start < frames; start += kAdpcmBlockFrames) {
        const std::size_t count = std::min(kAdpcmBlockFrames, frames - start);
        for (std::size_t c = 0; c < stride; ++c) {
            if (bytes[at + 2] > 88 || bytes[at + 3] != 0) return std::nullopt;
            Channel ch;
            ch.predicted = static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
            ch.index = bytes[at + 2];
            at += kHeaderBytes;
            samples[start * stride + c] = static_cast<std::int16_t>(ch.predicted);
            for (std::size_t i = 1; i < count; ++i) {
                const std::uint8_t byte = bytes[at + (i - 1) / 2];
                const int code = i % 2 == 1 ? byte & 0x0F : byte >> 4;
                samples[(start + i) * stride + c] = static_cast<std::int16_t>(ch.apply(code));
            }
            at += count / 2;
        }
    }
    return samples;
}

}  // namespace engine
