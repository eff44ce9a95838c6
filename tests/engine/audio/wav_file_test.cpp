// Clips written as WAV files, to be heard outside the game.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/wav_file.h"
#include "tests/support/temp_dir.h"

using engine::AudioClip;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& file) {
    // Binary mode keeps line-end bytes inside the samples unchanged on every platform. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    // Starts at the highest byte, since WAV stores the lowest first: 22050 is stored as 0x22, 0x56
    // and read as 0x56 * 256 + 0x22. The cast stops a signed char above 0x7F from filling the
    // upper bits.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

TEST(WavFile, HeaderAndSamplesOfMonoAndStereoClips) {
    // The empty clip has to give a header alone. It reuses the name clip1.wav, so it also replaces
    // a file of 56 bytes with one of 44.
    const struct {
        int channels, rate;
        std::vector<std::int16_t> samples;
    } cases[] = {
        {1, 22050, {0, 1, -1, 32767, -32768, 1234}},
        {2, 44100, {100, -100, 2000, -2000}},
        {1, 8000, {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const AudioClip clip("test", c.rate, c.channels, c.samples);
        const fs::path file = dir.path() / ("clip" + std::to_string(c.channels) + ".wav");
        ASSERT_TRUE(engine::writeWav(clip, file));
        const std::string b = readAll(file);
        const auto data = static_cast<std::uint32_t>(c.samples.size() * 2);
        // Stops the test on a wrong size, because the reads below use fixed offsets.
        ASSERT_EQ(b.size(), 44u + data);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
        EXPECT_EQ(le(b, 4, 4), 36u + data);
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le(b, 16, 4), 16u);
        EXPECT_EQ(le(b, 20, 2), 1u) << "PCM";
        EXPECT_EQ(le(b, 22, 2), static_cast<std::uint32_t>(c.channels));
        EXPECT_EQ(le(b, 24, 4), static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(le(b, 28, 4), static_cast<std::uint32_t>(c.rate * c.channels * 2)) << "bytes per second";
        EXPECT_EQ(le(b, 32, 2), static_cast<std::uint32_t>(c.channels * 2)) << "bytes per frame";
        EXPECT_EQ(le(b, 34, 2), 16u) << "bits per sample";
        EXPECT_EQ(b.substr(36, 4), "data");
        EXPECT_EQ(le(b, 40, 4), data);
        // The cast to 16 bits brings the sign back: -1 is read as 65535.
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_EQ(static_cast<std::int16_t>(le(b, 44 + 2 * i, 2)), c.samples[i]) << "sample " << i;
    }
}

TEST(WavFile, AFailedWriteLeavesNothingBehind) {
    TempDir dir;
    const AudioClip clip("test", 8000, 1, std::vector<std::int16_t>(100, 5));
    EXPECT_FALSE(engine::writeWav(clip, dir.path() / "no such folder" / "a.wav"));
    fs::create_directory(dir.path() / "taken.wav");
    EXPECT_FALSE(engine::writeWav(clip, dir.path() / "taken.wav")) << "a folder is in the way";
    // Listing the whole folder also catches a partial or temporary file under another name.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"taken.wav"});
    ASSERT_TRUE(engine::writeWav(clip, dir.path() / "a.wav"));
    ASSERT_TRUE(engine::writeWav(AudioClip("short", 8000, 1, {1, 2}), dir.path() / "a.wav"));
    // 44 + 2 * 2 bytes; anything left of the earlier 244 would show in the size.
    EXPECT_EQ(fs::file_size(dir.path() / "a.wav"), 48u) << "an existing file is replaced";
}
