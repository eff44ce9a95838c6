// The 4-bit form of the browser build's sounds: sizes, fidelity, channels kept apart, blocks that
// decode alone, and damaged bytes refused.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <vector>

#include "engine/audio/ima_adpcm.h"

using namespace engine;

namespace {

// Signal-to-noise ratio in dB of `decoded` against `original`.
double snr(const std::vector<std::int16_t>& original, const std::vector<std::int16_t>& decoded) {
    // The loop runs over the original and indexes both, so decoded must be at least as long.
    double signal = 0.0, noise = 0.0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        const double d = static_cast<double>(original[i]) - decoded[i];
        signal += static_cast<double>(original[i]) * original[i];
        noise += d * d;
    }
    // An exact copy has no noise and gets a huge value instead of a division by zero. Noise at a
    // thousandth of the signal's energy gives 30 dB.
    return noise == 0.0 ? 1e9 : 10.0 * std::log10(signal / noise);
}

// Returns interleaved samples, one per channel for each frame. Channel 0 has its base at 220 Hz
// and channel 1 at 330 Hz, so swapped or mixed channels would not match.
std::vector<std::int16_t> tone(std::size_t frames, int channels, double amplitude) {
    std::vector<std::int16_t> s;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // A chord with a slow swell, and each channel its own pitch.
            const double t = static_cast<double>(i) / 44100.0;
            // The weights add up to 0.9, so with an amplitude of up to 1.0 the clamp below does
            // not cut the wave.
            const double v = std::sin(2 * std::numbers::pi * (220.0 + 110.0 * c) * t) * 0.6 +
                             std::sin(2 * std::numbers::pi * 1320.0 * t) * 0.3 * std::sin(3.0 * t + c);
            // Scaled by 32767 and not 32768, since +1.0 would otherwise not fit in 16 bits.
            s.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * amplitude, -1.0, 1.0) * 32767)));
        }
    return s;
}

struct Shape {
    const char* name;
    std::size_t frames;
    int channels;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class AdpcmShapes : public ::testing::TestWithParam<Shape> {};

}  // namespace

// The shapes run from no frames at all to many blocks, including a block exactly full and one
// frame more, where a wrong count of blocks would show in the size.
TEST_P(AdpcmShapes, DecodesToTheSameLengthCloseToTheOriginalAtAQuarterOfTheSize) {
    const Shape shape = GetParam();
    const auto original = tone(shape.frames, shape.channels, 0.8);
    const auto bytes = encodeAdpcm(original, shape.channels);
    EXPECT_EQ(bytes.size(), adpcmEncodedSize(shape.frames, shape.channels));
    const auto decoded = decodeAdpcm(bytes, shape.frames, shape.channels);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->size(), original.size());
    // An empty clip decodes to an empty vector, which has no front().
    if (shape.frames > 0) {
        EXPECT_EQ(decoded->front(), original.front()) << "a block starts on its own sample";
    }
    // Very short clips are left out: one frame is 2 bytes of samples but already needs a 4-byte
    // header. The divisor is 3.9 and not 4 to leave room for the block headers.
    if (shape.frames >= 1000) {
        EXPECT_GT(snr(original, *decoded), 30.0);
        EXPECT_LT(bytes.size(), original.size() * sizeof(std::int16_t) / 3.9);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, AdpcmShapes,
                         ::testing::Values(Shape{"Empty", 0, 1}, Shape{"OneFrame", 1, 1}, Shape{"TwoFrames", 2, 2},
                                           Shape{"OneBlock", kAdpcmBlockFrames, 1},
                                           Shape{"BlockAndOne", kAdpcmBlockFrames + 1, 2},
                                           Shape{"OddTail", 3 * kAdpcmBlockFrames + 7, 1},
                                           Shape{"StereoSeconds", 3 * 44100, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Adpcm, SilenceStaysExactAndChannelsDoNotBleed) {
    // Left silent, right loud: the left channel must come back as silence, sample for sample.
    auto loud = tone(5000, 1, 1.0);
    std::vector<std::int16_t> stereo;
    for (std::int16_t s : loud) {
        stereo.push_back(0);
        stereo.push_back(s);
    }
    const auto decoded = decodeAdpcm(encodeAdpcm(stereo, 2), 5000, 2);
    ASSERT_TRUE(decoded.has_value());
    std::vector<std::int16_t> left, right;
    for (std::size_t i = 0; i < decoded->size(); i += 2) {
        left.push_back((*decoded)[i]);
        right.push_back((*decoded)[i + 1]);
    }
    // Exact equality, because any leak from the loud channel would make some sample differ from 0.
    EXPECT_EQ(left, std::vector<std::int16_t>(5000, 0));
    EXPECT_GT(snr(loud, right), 30.0);
}

TEST(Adpcm, FullScaleEdgesClipInsteadOfWrapping) {
    // A square wave at both rails: a step past the rail must stop there, not wrap to the other side.
    std::vector<std::int16_t> square;
    // The wave changes rail every 50 samples: 0 to 49 are at -32768, 50 to 99 at 32767.
    for (int i = 0; i < 4000; ++i) square.push_back(i / 50 % 2 ? std::int16_t{32767} : std::int16_t{-32768});
    const auto decoded = decodeAdpcm(encodeAdpcm(square, 1), square.size(), 1);
    ASSERT_TRUE(decoded.has_value());
    // Looks at the last sample of each half-wave, such as 49 and 99. A 4-bit step cannot cross the
    // full range at once, so the decoder needs some samples to arrive.
    for (std::size_t i = 0; i < square.size(); ++i)
        if (i % 50 == 49) {
            EXPECT_EQ((*decoded)[i] > 0, square[i] > 0) << "at " << i;
        }
}

TEST(Adpcm, ABlockDecodesAloneSoDamageStaysInIt) {
    const auto original = tone(2 * kAdpcmBlockFrames, 1, 0.8);
    auto bytes = encodeAdpcm(original, 1);
    const auto clean = *decodeAdpcm(bytes, 2 * kAdpcmBlockFrames, 1);
    // Flips bits in both 4-bit codes of the byte. Any code is a legal step, so the damaged bytes
    // still decode and the optional can be read without a check; the error then runs on to the end
    // of the block, where a new header starts over.
    bytes[100] ^= 0x77;  // a step in the first block
    const auto damaged = *decodeAdpcm(bytes, 2 * kAdpcmBlockFrames, 1);
    EXPECT_NE(std::vector(damaged.begin(), damaged.begin() + kAdpcmBlockFrames),
              std::vector(clean.begin(), clean.begin() + kAdpcmBlockFrames));
    EXPECT_EQ(std::vector(damaged.begin() + kAdpcmBlockFrames, damaged.end()),
              std::vector(clean.begin() + kAdpcmBlockFrames, clean.end()));
}

TEST(Adpcm, RefusesBytesThatAreNotThatClip) {
    const auto original = tone(3000, 2, 0.5);
    const auto bytes = encodeAdpcm(original, 2);
    // Two frames more need one more byte per channel, so the expected size no longer fits the
    // bytes given.
    EXPECT_FALSE(decodeAdpcm(bytes, 3002, 2)) << "more frames than the bytes hold";
    EXPECT_FALSE(decodeAdpcm(bytes, 2990, 2)) << "fewer";
    EXPECT_FALSE(decodeAdpcm(bytes, 3000, 1)) << "the wrong channel count";
    EXPECT_FALSE(decodeAdpcm(bytes, 3000, 3));
    auto badIndex = bytes;
    // Byte 2 of a channel's header is its index into the step table, which has 89 entries, so 88
    // is the last valid value.
    badIndex[2] = 89;  // past the step table
    EXPECT_FALSE(decodeAdpcm(badIndex, 3000, 2));
    auto badPad = bytes;
    // Byte 3 of the header has to be 0.
    badPad[3] = 1;
    EXPECT_FALSE(decodeAdpcm(badPad, 3000, 2));
    auto secondBlock = bytes;  // the right channel's header of the second block
    // Skips the first block, two channels of a 4-byte header and half a byte per frame, then the
    // left channel's part of the shorter second block; the final + 2 lands on the index byte. This
    // proves that headers after the first one are checked too.
    secondBlock[2 * (4 + kAdpcmBlockFrames / 2) + 4 + (3000 - kAdpcmBlockFrames) / 2 + 2] = 200;
    EXPECT_FALSE(decodeAdpcm(secondBlock, 3000, 2));
}
