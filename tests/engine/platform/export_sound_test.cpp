// `game --export-sound NAME FILE.wav`: the clip that a sound name of the game selects, or the clip
// of that name, written as a WAV file to be listened to outside the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/command_line.h"
#include "engine/platform/runner.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

std::optional<RunOptions> parse(std::vector<const char*> args, std::string& error) {
    return parseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

// The sample rate and the number of 16-bit mono frames of a WAV file written by writeWav.
struct WavShape {
    std::uint32_t rate = 0;
    std::uint32_t frames = 0;
};

WavShape shapeOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string b{std::istreambuf_iterator<char>(in), {}};
    const auto le32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
        return v;
    };
    if (b.size() < 44) return {};
    return {le32(24), le32(40) / 2};
}

// A game whose catalogue knows two sounds: "blip" plays "Effects/blip", "gone" a clip that does
// not exist; "either" draws "Effects/blip" or "Effects/hit" from the random source.
std::string catalogue(std::string_view sound, Random& random) {
    if (sound == "blip") return "Effects/blip";
    if (sound == "gone") return "Effects/gone";
    if (sound == "either") return random.range(0, 2) == 0 ? "Effects/blip" : "Effects/hit";
    return "";
}

}  // namespace

TEST(ExportSoundCommandLine, TakesANameAndAWavFile) {
    std::string error;
    const auto o = parse({"--export-sound", "footstep", "out/step.wav", "--seed", "4"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->exportSound, "footstep");
    EXPECT_EQ(o->exportFile, "out/step.wav");
    EXPECT_FALSE(parse({"--seed", "4"}, error)->exportSound) << "no export unless asked";

    const struct {
        std::vector<const char*> args;
        const char* message;
    } mistakes[] = {
        {{"--export-sound"}, "--export-sound needs a sound name and a file"},
        {{"--export-sound", "footstep"}, "--export-sound needs a sound name and a file"},
        {{"--export-sound", "", "a.wav"}, "needs a sound name or a clip name"},
        {{"--export-sound", "footstep", "step.ogg"}, "writes a WAV file, so its name ends in .wav, not 'step.ogg'"},
    };
    for (const auto& m : mistakes) {
        SCOPED_TRACE(m.message);
        EXPECT_FALSE(parse(m.args, error));
        EXPECT_NE(error.find(m.message), std::string::npos) << error;
    }
}

struct ExportCase {
    const char* name;
    const char* sound;
    bool withCatalogue;
    int exitCode;
    std::uint32_t rate, frames;  ///< Of the file written; 0 when none may be written.
};

TEST(ExportSound, WritesTheClipTheNameSelects) {
    // Effects/blip is half a second at 8000 Hz; Effects/hit 0.15 s at 22050 Hz.
    const ExportCase cases[] = {
        {"CatalogueName", "blip", true, 0, 8000, 4000},
        {"ClipNameBesideACatalogue", "Effects/hit", true, 0, 22050, 3308},
        {"ClipNameWithoutACatalogue", "Effects/blip", false, 0, 8000, 4000},
        {"CatalogueNameWithoutACatalogue", "blip", false, 1, 0, 0},
        {"Unknown", "Effects/nothing", true, 1, 0, 0},
        {"SelectsAMissingClip", "gone", true, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunOptions o;
        o.exportSound = c.sound;
        o.exportFile = dir.path() / "out.wav";
        o.settingsDir = dir.path() / "settings";
        GameSetup setup;
        setup.appName = "export-test";
        setup.contentDir = TEST_FIXTURES_DIR "/audio";
        if (c.withCatalogue) setup.soundClip = catalogue;
        EXPECT_EQ(runGame(o, setup), c.exitCode);
        if (c.exitCode != 0) {
            EXPECT_FALSE(fs::exists(o.exportFile));
            continue;
        }
        const WavShape w = shapeOf(o.exportFile);
        EXPECT_EQ(w.rate, c.rate);
        EXPECT_EQ(w.frames, c.frames);
    }
}

TEST(ExportSound, TheSeedPicksAmongVariantsAndAFileThatCannotBeWrittenFails) {
    TempDir dir;
    GameSetup setup;
    setup.appName = "export-test";
    setup.contentDir = TEST_FIXTURES_DIR "/audio";
    setup.soundClip = catalogue;
    RunOptions o;
    o.exportSound = "either";
    o.settingsDir = dir.path() / "settings";
    std::vector<std::uint32_t> rates;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        o.seed = seed;
        o.exportFile = dir.path() / ("either" + std::to_string(seed) + ".wav");
        ASSERT_EQ(runGame(o, setup), 0);
        rates.push_back(shapeOf(o.exportFile).rate);
        o.exportFile = dir.path() / "again.wav";
        ASSERT_EQ(runGame(o, setup), 0);
        EXPECT_EQ(shapeOf(o.exportFile).rate, rates.back()) << "seed " << seed << " picks the same clip again";
    }
    EXPECT_NE(std::count(rates.begin(), rates.end(), 8000u), 0) << "some seed picks Effects/blip";
    EXPECT_NE(std::count(rates.begin(), rates.end(), 22050u), 0) << "some seed picks Effects/hit";

    o.exportFile = dir.path() / "no such folder" / "a.wav";
    EXPECT_EQ(runGame(o, setup), 1);
}
