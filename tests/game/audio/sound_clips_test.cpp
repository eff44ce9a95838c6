// The game's sounds as content/sounds defines them: every clip the sound catalogue, the music and
// the ambience ask for is there, is heard, stays below full scale, comes out the same on every
// build and from the disk cache, loops without a seam where it loops, and sounds like what it
// is meant to be (as far as loudness, length and brightness can tell).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/audio/sound_definition.h"
#include "engine/audio/synth.h"
#include "tests/engine/audio/signal_measures.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using namespace signal_test;
namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(GAME_CONTENT_DIR) / "sounds";

// The list fields of the catalogue and how many entries each needs: at least as many as the
// catalogue indexes, more where it draws at random so that repeats are not heard.
const std::map<std::string, int> kLists = {
    {"Footsteps", 4}, {"PlayerSwings", 4}, {"Magics", 1}, {"Glides", 2},      {"DeathSnares", 2},
    {"Dirts", 2},     {"Stamps", 2},       {"Crow", 3},   {"Transitions", 2}, {"Thunders", 3},
};

const std::vector<std::string> kSingles = {
    "PlayerAttacked",
    "EnemyAttacked",
    "PlaceInSheath",
    "PlayerDeath",
    "HPPoint",
    "SmallBoss2Attck",
    "Boss2Falling",
    "Boss2Clap",
    "Laser",
    "Boss2Fire",
    "Boss5CutsceneFalling",
    "Stamp0",
    "Boss4Start",
    "PlayerDeathBoss4Cutscene",
    "Boss5PunchCutscene",
    "Wind",
    "Boss5Death",
    "Knees",
    "Boss5Fall",
    "CrowWings",
    "StartTom",
    "Rewind",
    "AttackWave",
    "Click",
};

// Pitch classes, C = 0.
using Scale = std::set<int>;
Scale scale(int tonic, std::initializer_list<int> steps) {
    Scale s;
    for (int step : steps) s.insert((tonic + step) % 12);
    return s;
}
const std::initializer_list<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::initializer_list<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 10, 11};  // the raised seventh beside the flat one
const std::initializer_list<int> kPhrygian = {0, 1, 3, 5, 7, 8, 10};
const std::initializer_list<int> kMajorWithMinorSixth = {0, 2, 4, 5, 7, 8, 9, 11};  // the borrowed iv chord

// Each looping piece with the scale its notes keep to.
struct Piece {
    const char* clip;
    Scale scale;
};
const Piece kMusic[] = {
    {"Music/Menu", scale(2, kHarmonicMinor)},    {"Music/Level0", scale(9, kHarmonicMinor)},
    {"Music/Level1", scale(4, kPhrygian)},       {"Music/Level2", scale(0, kHarmonicMinor)},
    {"Music/Level3", scale(6, kHarmonicMinor)},  {"Music/Level4", scale(7, kHarmonicMinor)},
    {"Music/Level5", scale(10, kHarmonicMinor)}, {"Music/Boss0", scale(9, kHarmonicMinor)},
    {"Music/Boss1", scale(4, kPhrygian)},        {"Music/Boss2", scale(0, kHarmonicMinor)},
    {"Music/Boss3", scale(6, kHarmonicMinor)},   {"Music/Boss4", scale(7, kHarmonicMinor)},
    {"Music/Boss5", scale(2, kHarmonicMinor)},   {"Music/Closing", scale(2, kMajorWithMinorSixth)},
};
const char* const kAmbience[] = {"Ambience/Wind", "Ambience/Rain", "Ambience/Water"};

std::vector<std::string> catalogueClips() {
    std::vector<std::string> names = kSingles;
    for (const auto& [field, count] : kLists)
        for (int i = 0; i < count; ++i) names.push_back(field + "/" + std::to_string(i));
    for (const Piece& p : kMusic) names.push_back(p.clip);
    for (const char* a : kAmbience) names.push_back(a);
    return names;
}

// The definition of a clip that a file of one sound holds, such as Music/Level0.json.
synth::SoundDefinition definitionOf(const std::string& clip) {
    ContentErrors errors;
    auto sounds = synth::loadSoundFile(kSounds / (clip + ".json"), errors);
    EXPECT_TRUE(errors.empty()) << toString(errors);
    EXPECT_EQ(sounds.size(), 1u) << clip;
    return sounds.empty() ? synth::SoundDefinition{} : sounds.front().sound;
}

}  // namespace

// One library for every test here, without a disk cache: each clip is rendered afresh the first
// time a test asks for it, and only once per run of the tests, however many tests ask.
class SoundClips : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library_ = new ClipLibrary(kSounds, {}); }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    static ClipLibrary& library() { return *library_; }

private:
    static ClipLibrary* library_;
};

ClipLibrary* SoundClips::library_ = nullptr;

TEST_F(SoundClips, EveryClipTheGameAsksForIsDefinedWithoutMistakes) {
    EXPECT_TRUE(library().errors().empty()) << toString(library().errors());
    for (const auto& name : catalogueClips()) EXPECT_TRUE(library().contains(name)) << name;
    // A list's entries are numbered from 0 without gaps, so that a random index always finds one.
    for (const auto& [field, count] : kLists) {
        int entries = 0;
        for (const auto& name : library().names()) entries += name.rfind(field + "/", 0) == 0;
        EXPECT_GE(entries, count) << field;
        for (int i = 0; i < entries; ++i)
            EXPECT_TRUE(library().contains(field + "/" + std::to_string(i))) << field << " " << i;
    }
}

TEST_F(SoundClips, EveryClipIsHeardPeaksBelowFullScaleAndLoopsWithoutASeam) {
    // The one test that renders everything.
    constexpr float kLsb = 1.0f / 32767.0f;
    for (const auto& name : library().names()) {
        const ClipPtr clip = library().find(name);
        ASSERT_NE(clip, nullptr) << name;
        const auto x = samplesOf(*clip);
        EXPECT_GT(clip->length(), 0.02) << name;
        EXPECT_GT(clip->peak(), 0.25f) << name << " is normalized to be heard";
        EXPECT_LE(clip->peak(), synth::kCeiling + kLsb) << name;
        EXPECT_GT(rms(x), 0.01) << name << " is more than a click in silence";
    }

    std::vector<std::string> loops;
    for (const Piece& p : kMusic) loops.push_back(p.clip);
    loops.insert(loops.end(), std::begin(kAmbience), std::end(kAmbience));
    for (const auto& name : loops) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(definitionOf(name).loop);
        const ClipPtr clip = library().find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), 20.0);
        EXPECT_LE(clip->length(), 60.0);
        // Played round, the last sample runs into the first like any two neighbours inside.
        const auto x = samplesOf(*clip);
        std::vector<float> steps(x.size() - 1);
        for (std::size_t i = 1; i < x.size(); ++i) steps[i - 1] = std::abs(x[i] - x[i - 1]);
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000),
                         steps.end());
        EXPECT_LE(std::abs(x.front() - x.back()), steps[steps.size() * 999 / 1000]);
    }
    // Ambience has no downbeat: it is as loud just before the seam as just after it.
    for (const char* name : kAmbience) {
        const auto x = samplesOf(*library().find(name));
        const int rate = library().find(name)->sampleRate();
        const double end = static_cast<double>(x.size()) / rate;
        EXPECT_NEAR(20.0 * std::log10(rms(x, rate, end - 0.1, end) / rms(x, rate, 0.0, 0.1)), 0.0, 3.0) << name;
    }
}

TEST_F(SoundClips, EachPieceKeepsToItsScale) {
    // A wrong accidental in a note list is a sour note every time the loop comes round.
    for (const Piece& p : kMusic) {
        SCOPED_TRACE(p.clip);
        int pitched = 0;
        for (const auto& v : definitionOf(p.clip).voices) {
            // Drums are noise or a pitch falling off the note.
            if (v.wave == synth::Wave::Noise || v.slideTo > 0.0) continue;
            const double midi = 69.0 + 12.0 * std::log2(v.frequency / 440.0);
            const int pitchClass = static_cast<int>(std::lround(midi)) % 12;
            EXPECT_NEAR(midi, std::round(midi), 0.15) << "in tune, give or take the chorus detuning";
            EXPECT_TRUE(p.scale.count(pitchClass)) << "pitch class " << pitchClass << " at " << v.start << " s";
            ++pitched;
        }
        EXPECT_GT(pitched, 50);
    }
}

struct Character {
    const char* clip;
    double maxLength;                 ///< Seconds of the whole clip, ring included.
    double minCentroid, maxCentroid;  ///< Hz, over the loud part: how dull or bright it is.
};

// The part of a clip where it is within 20 dB of its peak, in seconds.
std::pair<double, double> loudPart(const AudioClip& clip) {
    const auto x = samplesOf(clip);
    const float loud = clip.peak() * 0.1f;
    const auto loudEnough = [&](float s) { return std::abs(s) >= loud; };
    const auto first = std::find_if(x.begin(), x.end(), loudEnough) - x.begin();
    const auto last = x.rend() - std::find_if(x.rbegin(), x.rend(), loudEnough);
    return {static_cast<double>(first) / clip.sampleRate(), static_cast<double>(last) / clip.sampleRate()};
}

TEST_F(SoundClips, EachSoundHasTheCharacterOfWhatItNames) {
    // Thuds, drums and rumbles sit in the low hundreds of hertz; hits, caws and chimes in the
    // middle; steel and a fast swish well above it; a click is over in a moment.
    const Character cases[] = {
        {"Click", 0.06, 800, 3000},         {"Footsteps/0", 0.15, 100, 700},     {"Footsteps/3", 0.15, 100, 700},
        {"PlayerAttacked", 1.0, 80, 600},   {"EnemyAttacked", 1.0, 400, 3000},   {"Stamps/0", 3.0, 40, 300},
        {"Stamp0", 3.0, 40, 300},           {"StartTom", 3.0, 60, 300},          {"Knees", 3.0, 40, 300},
        {"Boss5Fall", 5.0, 40, 300},        {"Thunders/0", 9.0, 40, 400},        {"Thunders/1", 9.0, 30, 300},
        {"Crow/0", 1.5, 800, 3000},         {"Crow/1", 1.5, 800, 3000},          {"HPPoint", 2.5, 1000, 4000},
        {"PlaceInSheath", 1.5, 2000, 8000}, {"PlayerSwings/2", 1.0, 2000, 8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        const ClipPtr clip = library().find(c.clip);
        ASSERT_NE(clip, nullptr);
        EXPECT_LE(clip->length(), c.maxLength);
        const auto [from, to] = loudPart(*clip);
        const double centroid = spectralCentroid(samplesOf(*clip), clip->sampleRate(), from, to);
        EXPECT_GE(centroid, c.minCentroid);
        EXPECT_LE(centroid, c.maxCentroid);
    }
}

TEST_F(SoundClips, WhooshesMoveTheirBand) {
    // A swing's band rises into the stroke; the transition lines sweep up (0) and down (1); the
    // rewind is a whoosh backwards, loudest at its very end.
    const auto brightness = [&](const char* clip, double from, double to) {
        const ClipPtr c = library().find(clip);
        return spectralCentroid(samplesOf(*c), c->sampleRate(), from, to);
    };
    EXPECT_GT(brightness("PlayerSwings/0", 0.08, 0.12), 1.8 * brightness("PlayerSwings/0", 0.0, 0.05));
    EXPECT_GT(brightness("Transitions/0", 0.3, 0.4), 2.0 * brightness("Transitions/0", 0.0, 0.1));
    EXPECT_LT(brightness("Transitions/1", 0.3, 0.4), 0.5 * brightness("Transitions/1", 0.0, 0.1));
    const auto rewind = samplesOf(*library().find("Rewind"));
    const int rate = library().find("Rewind")->sampleRate();
    EXPECT_GT(rms(rewind, rate, 0.7, 0.9), 3.0 * rms(rewind, rate, 0.1, 0.3));
}

TEST_F(SoundClips, TheSameDefinitionsGiveTheSameClipsAgainAndFromTheCache) {
    // A sample of short and long clips, rendered into a disk cache, read back by the next start,
    // and rendered afresh once more: the same samples every time.
    const std::vector<std::string> sample = {"Footsteps/2", "Crow/2",      "Thunders/0",
                                             "Boss2Fire",   "Music/Boss3", "Ambience/Rain"};
    testing_support::TempDir dir;
    ClipLibrary first(kSounds, dir.path() / "cache");
    ClipLibrary next(kSounds, dir.path() / "cache");
    for (const auto& name : sample) {
        const ClipPtr made = first.find(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(next.find(name)->samples(), made->samples()) << name << " from the cache";
        EXPECT_EQ(library().find(name)->samples(), made->samples()) << name << " rendered again";
    }
    EXPECT_EQ(first.stats().rendered, static_cast<int>(sample.size()));
    EXPECT_EQ(next.stats().rendered, 0);
    EXPECT_EQ(next.stats().fromCache, static_cast<int>(sample.size()));
}
