// Clips by name, built from the definitions once and kept, in memory and on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "tests/engine/audio/audio_rig.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// The macro has to be a string literal for this joining to compile. Clip names are built from the
// path below this folder, the file's name without its extension, and the entry in it.
const fs::path kSounds = TEST_FIXTURES_DIR "/audio/sounds";

// Binary mode keeps the bytes as given on every platform. The stream is a temporary, so it is
// flushed and closed at the end of the statement and the next reader finds the whole text.
void writeFile(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Counts the direct entries, folders included. A missing folder sets ec and gives 0 instead of
// throwing, so a cache that was not created counts as empty.
std::size_t filesIn(const fs::path& dir) {
    std::error_code ec;
    std::size_t n = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

}  // namespace

// Listing the names builds nothing: after names() and two finds of the same clip, the render count
// is 1. The second find is compared by pointer, so it has to return the same object and not an
// equal copy.
TEST(ClipLibrary, NamesClipsAfterTheirFileAndBuildsEachOnce) {
    ClipLibrary lib(kSounds, {});
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"Effects/blip", "Effects/crash", "Effects/hit", "Effects/jump",
                                                     "Effects/laser", "Effects/long", "Effects/step", "Music/Phrase"}));
    const ClipPtr blip = lib.find("Effects/blip");
    ASSERT_NE(blip, nullptr);
    EXPECT_EQ(blip->name(), "Effects/blip");
    EXPECT_EQ(blip->sampleRate(), 8000);
    EXPECT_DOUBLE_EQ(blip->length(), 0.5);
    EXPECT_EQ(lib.find("Effects/blip"), blip) << "kept, not built again";
    EXPECT_EQ(lib.stats().rendered, 1) << "only what was asked for is built";
    // Near misses of a real name: a folder, an entry without its path, a path that goes on past
    // the clip. Each gives null and is not recorded as an error.
    for (const char* missing : {"Effects/nothing", "Effects", "blip", "Effects/blip/0", ""})
        EXPECT_EQ(lib.find(missing), nullptr) << missing;
    EXPECT_TRUE(lib.errors().empty()) << toString(lib.errors());
}

// A broken sound is left out of the names and does not take its neighbour in the same file along.
// Asking for it afterwards must add neither a second error nor a second log line.
TEST(ClipLibrary, SubfoldersNameTheirClipsAndBrokenSoundsAreLoggedOnce) {
    TempDir dir;
    writeFile(dir.path() / "Enemies/Witch.json",
              R"({ "sounds": { "cast": { "length": 0.1 },
                               "cackle": { "voices": [ { "wave": "nose", "duration": 1 } ] } } })");
    LogCapture log;
    ClipLibrary lib(dir.path(), {});
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"Enemies/Witch/cast"}));
    EXPECT_NE(lib.find("Enemies/Witch/cast"), nullptr);
    lib.find("Enemies/Witch/cackle");
    ASSERT_EQ(lib.errors().size(), 1u);
    EXPECT_EQ(lib.errors()[0].place, "/sounds/cackle/voices/0/wave");
    EXPECT_EQ(log.count("unknown wave 'nose'"), 1) << log.all();
}

TEST(ClipLibrary, ClipsAddedAtRunTimeAreFoundAndWinOverDefinitions) {
    ClipLibrary lib(kSounds, {});
    // Ten samples of value 7 under a name that the fixtures also define, so a pointer comparison
    // tells which of the two find() returns.
    auto made = std::make_shared<const AudioClip>("Effects/blip", 1000, 1, std::vector<std::int16_t>(10, 7));
    lib.add(made);
    lib.add(std::make_shared<const AudioClip>("Generated/tone", 1000, 1, std::vector<std::int16_t>(5, 1)));
    EXPECT_EQ(lib.find("Effects/blip"), made);
    EXPECT_NE(lib.find("Generated/tone"), nullptr);
    lib.reload();
    EXPECT_EQ(lib.find("Effects/blip"), made) << "a reload reads the files, the added clips stay";
    // Still 0: the definition behind the added clip was not built, neither by find() nor by the
    // reload.
    EXPECT_EQ(lib.stats().rendered, 0);
}

// With no cache folder set, the engine's library places "sound-cache" in the settings folder. One
// clip was asked for, so one file is there.
TEST(ClipLibrary, TheEnginesLibraryReadsTheContentAndCachesInTheUserFolder) {
    testing_support::Scenario::Options options = audio_test::fixtureContent();
    options.cache.clear();  // as a player runs the game: no cache folder of its own
    testing_support::Scenario s(options);
    ClipLibrary& lib = s.engine().service<ClipLibrary>();
    EXPECT_EQ(lib.soundsDir(), fs::path(TEST_FIXTURES_DIR "/audio/sounds"));
    ASSERT_NE(lib.find("Music/Phrase"), nullptr);
    EXPECT_EQ(filesIn(s.settingsDir() / "sound-cache"), 1u);
}

// The counterpart: with a cache folder set, the files go there and the settings folder must not
// even get an empty "sound-cache".
TEST(ClipLibrary, AGivenCacheFolderTakesTheCacheOutOfTheUserFolder) {
    TempDir cache;
    testing_support::Scenario::Options options = audio_test::fixtureContent();
    options.cache = cache.path();
    testing_support::Scenario s(options);
    ASSERT_NE(s.engine().service<ClipLibrary>().find("Music/Phrase"), nullptr);
    EXPECT_EQ(filesIn(cache.path() / "sound-cache"), 1u);
    EXPECT_FALSE(fs::exists(s.settingsDir() / "sound-cache"));
}

// ---- the disk cache -----------------------------------------------------------------------

class ClipCacheTest : public ::testing::Test {
protected:
    // Builds everything first and then copies the samples out by name, so two libraries can be
    // compared with one ==. Each listed name must give a clip, since the result of find() is used
    // without a check.
    std::map<std::string, std::vector<std::int16_t>> buildAll(ClipLibrary& lib) {
        lib.buildAll();
        std::map<std::string, std::vector<std::int16_t>> out;
        for (const auto& name : lib.names()) out[name] = lib.find(name)->samples();
        return out;
    }
    TempDir dir;
    // Uses dir, so it has to be declared after it. The folder does not exist yet; the library
    // creates it when it stores its first clip.
    fs::path cache = dir.path() / "cache";
};

// The second library shares nothing with the first but the folder. Its samples must be equal bit
// for bit, with all eight read from disk and none rendered, so the default storage loses nothing.
TEST_F(ClipCacheTest, TheNextStartReadsEveryClipBack) {
    ClipLibrary first(kSounds, cache);
    const auto built = buildAll(first);
    EXPECT_EQ(first.stats().rendered, 8);
    EXPECT_EQ(filesIn(cache), 8u);

    ClipLibrary second(kSounds, cache);
    EXPECT_EQ(buildAll(second), built);
    EXPECT_EQ(second.stats().rendered, 0);
    EXPECT_EQ(second.stats().fromCache, 8);
    EXPECT_EQ(second.find("Music/Phrase")->name(), "Music/Phrase");
    EXPECT_EQ(second.find("Music/Phrase")->sampleRate(), 16000);
}

// One way to spoil a cache file: apply edits the file's raw bytes in place, and name labels the
// test.
struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// ClipCacheTest is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ClipCacheDamageTest : public ClipCacheTest, public ::testing::WithParamInterface<Damage> {};

// Three libraries in turn: the first writes the file, the second must notice the damage, render
// again and replace the file, and the third proves the replacement by reading it back.
TEST_P(ClipCacheDamageTest, ADamagedFileIsRenderedAgain) {
    ClipLibrary first(kSounds, cache);
    const auto fresh = first.find("Effects/jump")->samples();
    // A single clip was built, so the first directory entry below is certain to be its file.
    ASSERT_EQ(filesIn(cache), 1u);
    const fs::path file = fs::directory_iterator(cache)->path();
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    GetParam().apply(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    ClipLibrary second(kSounds, cache);
    EXPECT_EQ(second.find("Effects/jump")->samples(), fresh);
    EXPECT_EQ(second.stats().rendered, 1);
    ClipLibrary third(kSounds, cache);
    third.find("Effects/jump");
    EXPECT_EQ(third.stats().fromCache, 1) << "the file was written anew";
}

// Each entry breaks a different thing. SampleChanged flips one bit near the end and leaves the
// size as it was, so a check of the length alone would miss it; TrailingBytes leaves the stored
// part whole and adds to it. The fixed offsets 0, 24, 32 and 48 are tied to the layout of the
// cache file and have to move with it.
const Damage kDamages[] = {
    {"Truncated", [](std::string& b) { b.resize(b.size() / 2); }},
    {"SampleChanged", [](std::string& b) { b[b.size() - 7] ^= 0x10; }},
    {"HeaderOnly", [](std::string& b) { b.resize(48); }},
    {"UnknownEncoding", [](std::string& b) { b[32] = 7; }},
    {"Empty", [](std::string& b) { b.clear(); }},
    {"OtherMagic", [](std::string& b) { b[0] = 'X'; }},
    {"TrailingBytes", [](std::string& b) { b += "more"; }},
    {"FrameCountRaised", [](std::string& b) { b[24] = static_cast<char>(b[24] + 1); }},
};

INSTANTIATE_TEST_SUITE_P(Damaged, ClipCacheDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipCacheTest, ClipsStoredAsAdpcmTakeAQuarterAndAnyLibraryReadsThemBack) {
    ClipLibrary first(kSounds, cache);
    // Set before anything is built, because a clip's file is written when the clip is rendered.
    first.storeCacheAs(ClipEncoding::ImaAdpcm);
    const auto built = buildAll(first);
    // Two references: a library without a cache gives the exact samples, and one with the default
    // encoding gives the file sizes to compare with.
    ClipLibrary rendered(kSounds, {});
    ClipLibrary plain(kSounds, dir.path() / "plain");
    buildAll(plain);
    std::uintmax_t adpcmBytes = 0, plainBytes = 0;
    for (const auto& e : fs::directory_iterator(cache)) adpcmBytes += e.file_size();
    for (const auto& e : fs::directory_iterator(dir.path() / "plain")) plainBytes += e.file_size();
    // Asks for less than a third and not for an exact quarter, as the files also hold headers.
    EXPECT_LT(adpcmBytes * 3, plainBytes);

    ClipLibrary second(kSounds, cache);  // stores as 16 bits, reads either
    ASSERT_EQ(second.names(), first.names());
    for (const auto& name : second.names()) {
        const ClipPtr back = second.find(name);
        const ClipPtr fresh = rendered.find(name);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(back->sampleRate(), fresh->sampleRate()) << name;
        EXPECT_EQ(back->channels(), fresh->channels()) << name;
        ASSERT_EQ(back->frameCount(), fresh->frameCount()) << name;
        EXPECT_EQ(built.at(name), fresh->samples()) << name << ": the storing library keeps what it rendered";
        // Both sums are energies over the whole clip. Noise is raised to at least 1 before the
        // division, so a clip that comes back exact does not divide by zero.
        double signal = 0.0, noise = 0.0;
        for (std::size_t i = 0; i < back->samples().size(); ++i) {
            const double s = fresh->samples()[i], d = s - back->samples()[i];
            signal += s * s;
            noise += d * d;
        }
        // A hard-edged saw or high-passed noise at 22 kHz is the worst case of 4 bits (7 dB here,
        // noise that stays noise); a tune keeps far more. A decoding fault would be near 0 dB.
        const double snr = 10.0 * std::log10(signal / std::max(noise, 1.0));
        // 25 dB allows noise about 1/316 of the signal's energy, 5 dB about a third of it.
        EXPECT_GT(snr, name == "Music/Phrase" ? 25.0 : 5.0) << name;
    }
    // Confirms that the comparison above was made with decoded files: had the second library
    // rendered a clip itself, the samples would match without testing the decoder.
    EXPECT_EQ(second.stats().fromCache, 8);
    EXPECT_EQ(second.stats().rendered, 0);
}

// The key is taken from parsed JSON, where spacing is gone and nlohmann::json keeps members sorted
// by name, so the order in the text does not count. A changed value does.
TEST_F(ClipCacheTest, TheKeyFollowsTheDefinitionNotItsLayout) {
    const auto key = [](const char* text) { return ClipCache::key(nlohmann::json::parse(text)); };
    EXPECT_EQ(key(R"({ "gain": 1, "length": 2 })"), key(R"({"length":2,   "gain":1})"));
    EXPECT_NE(key(R"({ "gain": 1, "length": 2 })"), key(R"({ "gain": 1, "length": 2.5 })"));

    // An edited definition is rendered anew, under a new file, and the old file goes; files the
    // cache did not name stay.
    writeFile(dir.path() / "sounds/S.json", R"({ "sounds": { "a": { "sampleRate": 8000, "length": 0.1 } } })");
    // A temporary library that leaves just its cache file behind.
    ClipLibrary(dir.path() / "sounds", cache).find("S/a");
    ASSERT_EQ(filesIn(cache), 1u);
    const fs::path old = fs::directory_iterator(cache)->path();
    // Two files that the cleanup has to spare, one of them with a hexadecimal name much like a key
    // but another extension.
    writeFile(cache / "notes.txt", "kept");
    writeFile(cache / "0123456789abcdef.art", "another cache's kind of file");
    writeFile(dir.path() / "sounds/S.json", R"({ "sounds": { "a": { "sampleRate": 8000, "length": 0.2 } } })");
    ClipLibrary edited(dir.path() / "sounds", cache);
    // 8000 samples per second for 0.2 s make 1600 frames; the old definition would give 800.
    EXPECT_EQ(edited.find("S/a")->frameCount(), 1600u);
    EXPECT_EQ(edited.stats().rendered, 1);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(cache / "notes.txt"));
    EXPECT_TRUE(fs::exists(cache / "0123456789abcdef.art"));
    // The new clip's file and the two that were spared.
    EXPECT_EQ(filesIn(cache), 3u);
}

TEST_F(ClipCacheTest, AnUnwritableCacheStillGivesClipsAndWarnsOnce) {
    // A plain file stands at the cache's path, so the folder cannot be created. Both clips must
    // still be built, and the second failure must not repeat the warning.
    writeFile(cache, "a file where the folder should be");
    LogCapture log;
    ClipLibrary lib(kSounds, cache);
    EXPECT_NE(lib.find("Effects/blip"), nullptr);
    EXPECT_NE(lib.find("Effects/hit"), nullptr);
    EXPECT_EQ(log.count("the sound cache in"), 1) << log.all();
}
