// A mistake in a sound definition has to lead the sound designer to the file and the spot in it,
// and must never take the other sounds down with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/clip_library.h"
#include "engine/audio/sound_definition.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using testing_support::TempDir;

namespace {

// Feeds broken sound definitions to the reader and checks the errors it collects. A table of cases
// drives one parameterized test: each row is a whole file that must give no sound and exactly one
// error, with the expected place and message. Two further tests cover what a row can't: several
// mistakes in one file next to good sounds, and a folder of files on disk, read through
// checkSoundDefinitions. Errors don't arrive as exceptions but in a ContentErrors list, whose
// order the tests rely on too.
struct ErrorCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* file;     ///< The whole definition file.
    const char* place;    ///< The JSON pointer of the one error it must give.
    const char* message;  ///< A part of that error's message.
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ErrorCase.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class SoundDefinitionErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SoundDefinitionErrorTest, NamesFileAndPlace) {
    const ErrorCase& c = GetParam();
    ContentErrors errors;
    // The two trues let the parser throw on bad syntax and skip comments. A row therefore has to
    // be well-formed JSON: a syntax error would throw here, before the reader sees anything.
    const auto sounds =
        synth::readSoundFile(nlohmann::json::parse(c.file, nullptr, true, true), "sounds/Test.json", errors);
    EXPECT_TRUE(sounds.empty());
    // Stops the test here if the count is wrong, since the lines below index errors[0].
    ASSERT_EQ(errors.size(), 1u) << toString(errors);
    EXPECT_EQ(errors[0].file, "sounds/Test.json");
    EXPECT_EQ(errors[0].place, c.place);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
}

// Adjacent string literals are joined at compile time, so the argument has to be a string literal
// itself. It becomes the only voice of the sound 's', which is why these rows expect places under
// /sounds/s/voices/0.
#define VOICE(...) R"({ "sounds": { "s": { "voices": [ )" __VA_ARGS__ R"( ] } } })"
// The tempo is given because tracks without one are an error of their own, which would hide the
// mistake a row is about.
#define TRACK(...) R"({ "sounds": { "s": { "tempo": 100, "tracks": [ )" __VA_ARGS__ R"( ] } } })"

// A missing key is reported at the object that lacks it, an unknown key at the key itself, and an
// empty place means the whole document. JSON pointers write a '/' inside a key as '~1', so the
// sound 'a/b' is at /sounds/a~1b. Limits are tested at the edge too: 4000 Hz at a sample rate of
// 8000 is refused, being equal to half the rate. Notes are counted without bar lines, so in 'C4 |
// E4 H4:2' the bad one is note 3.
const ErrorCase kErrorCases[] = {
    {"NotAnObject", "[]", "", "expected an object, found a list"},
    {"NoSounds", "{}", "", "missing key 'sounds'"},
    {"UnknownTopKey", R"({ "sounds": {}, "sonud": {} })", "/sonud", "unknown key 'sonud'"},
    {"SoundsAndSound", R"({ "sounds": {}, "sound": { "length": 1 } })", "",
     "'sounds' by name or one 'sound', not both"},
    {"BrokenSingleSound", R"({ "sound": { "lenght": 1 } })", "/sound/lenght", "unknown key 'lenght'"},
    {"NameWithSlash", R"({ "sounds": { "a/b": { "length": 1 } } })", "/sounds/a~1b", "must not be empty or hold '/'"},
    {"UnknownSoundKey", R"({ "sounds": { "s": { "lenght": 1 } } })", "/sounds/s/lenght", "unknown key 'lenght'"},
    {"NothingToPlay", R"({ "sounds": { "s": {} } })", "/sounds/s", "needs 'voices', 'tracks' or a 'length'"},
    {"LowSampleRate", R"({ "sounds": { "s": { "length": 1, "sampleRate": 4000 } } })", "/sounds/s/sampleRate",
     "expected a whole number of Hz from 8000 to 96000, found the number 4000"},
    {"NormalizeToFullScale", R"({ "sounds": { "s": { "length": 1, "normalize": 1 } } })", "/sounds/s/normalize",
     "expected a number above 0 and at most 0.891, found the number 1"},
    {"TooLong", VOICE(R"({ "wave": "sine", "frequency": 99, "start": 590, "duration": 20 })"), "/sounds/s",
     "would last 610.01 s, longer than the 600 s"},
    {"UnknownWave", VOICE(R"({ "wave": "sqare", "frequency": 99, "duration": 1 })"), "/sounds/s/voices/0/wave",
     "unknown wave 'sqare' (known: sine, square, saw, triangle, noise)"},
    {"NoFrequency", VOICE(R"({ "wave": "sine", "duration": 1 })"), "/sounds/s/voices/0", "missing key 'frequency'"},
    {"NoDuration", VOICE(R"({ "wave": "sine", "frequency": 99 })"), "/sounds/s/voices/0", "missing key 'duration'"},
    {"NotANote", VOICE(R"({ "wave": "sine", "frequency": "H4", "duration": 1 })"), "/sounds/s/voices/0/frequency",
     "'H4' is not a note name"},
    {"AboveHalfTheRate", R"({ "sounds": { "s": { "sampleRate": 8000, "voices": [
         { "wave": "sine", "frequency": 4000, "duration": 1 } ] } } })",
     "/sounds/s/voices/0/frequency", "not below half the sample rate (4000 Hz)"},
    {"NumberAsString", VOICE(R"({ "wave": "sine", "frequency": 99, "duration": "1" })"), "/sounds/s/voices/0/duration",
     "expected a number, found the string \"1\""},
    {"SustainAboveOne", VOICE(R"({ "wave": "sine", "frequency": 99, "duration": 1, "envelope": { "sustain": 2 } })"),
     "/sounds/s/voices/0/envelope/sustain", "expected a number from 0 to 1, found the number 2"},
    {"DutyOfASine", VOICE(R"({ "wave": "sine", "frequency": 99, "duration": 1, "duty": 0.3 })"),
     "/sounds/s/voices/0/duty", "'duty' is for square waves only"},
    {"SlideTwoWays",
     VOICE(R"({ "wave": "sine", "frequency": 99, "duration": 1, "slide": { "to": 50, "semitones": 2 } })"),
     "/sounds/s/voices/0/slide", "'to' or 'semitones', not both"},
    {"UnknownFilter",
     VOICE(R"({ "wave": "saw", "frequency": 99, "duration": 1, "filter": { "type": "notch", "cutoff": 500 } })"),
     "/sounds/s/voices/0/filter/type", "unknown type 'notch' (known: lowpass, highpass, bandpass)"},
    {"SweepTimeWithoutTarget",
     VOICE(R"({ "wave": "noise", "duration": 1, "filter": { "type": "lowpass", "cutoff": 500, "time": 0.5 } })"),
     "/sounds/s/voices/0/filter/time", "'time' is for a sweeping cutoff, which needs 'to'"},
    {"SweepAboveHalfTheRate", R"({ "sounds": { "s": { "sampleRate": 8000, "voices": [ { "wave": "noise", "duration": 1,
         "filter": { "type": "bandpass", "cutoff": 500, "to": 5000 } } ] } } })",
     "/sounds/s/voices/0/filter/to", "not below half the sample rate"},
    {"EnvelopeCurve", VOICE(R"({ "wave": "sine", "frequency": 99, "duration": 1, "envelope": { "curve": "log" } })"),
     "/sounds/s/voices/0/envelope/curve", "unknown curve 'log' (known: linear, exponential)"},
    {"VibratoWithoutDepth", VOICE(R"({ "wave": "sine", "frequency": 99, "duration": 1, "vibrato": { "rate": 5 } })"),
     "/sounds/s/voices/0/vibrato", "missing key 'depth'"},
    {"TremoloDeeperThanSilence",
     VOICE(R"({ "wave": "sine", "frequency": 99, "duration": 1, "tremolo": { "rate": 5, "depth": 1.5 } })"),
     "/sounds/s/voices/0/tremolo/depth", "expected a number from 0 to 1, found the number 1.5"},
    {"DetunePastAnOctave", VOICE(R"({ "wave": "sine", "frequency": 99, "duration": 1, "detune": 1300 })"),
     "/sounds/s/voices/0/detune", "expected a number from -1200 to 1200, found the number 1300"},
    {"EchoWithoutDelay", R"({ "sounds": { "s": { "length": 1, "echo": { "feedback": 0.5 } } } })", "/sounds/s/echo",
     "missing key 'delay'"},
    {"EchoThatNeverEnds", R"({ "sounds": { "s": { "length": 1, "echo": { "delay": 0.2, "feedback": 1 } } } })",
     "/sounds/s/echo/feedback", "expected a number from 0 to 0.95, found the number 1"},
    {"ReverbWithoutDecay", R"({ "sounds": { "s": { "length": 1, "reverb": { "wet": 0.5 } } } })", "/sounds/s/reverb",
     "missing key 'decay'"},
    {"ReverbTailTooLong", R"({ "sounds": { "s": { "reverb": { "decay": 20 }, "voices": [
         { "wave": "sine", "frequency": 99, "start": 580, "duration": 1 } ] } } })",
     "/sounds/s", "would last 601.01 s, longer than the 600 s"},
    {"TracksWithoutTempo", R"({ "sounds": { "s": { "tracks": [] } } })", "/sounds/s/tracks", "tracks need a 'tempo'"},
    {"BadNote", TRACK(R"({ "instrument": { "wave": "sine" }, "notes": "C4 | E4 H4:2" })"), "/sounds/s/tracks/0/notes",
     "note 3 ('H4:2'): not a note"},
    {"BadBeats", TRACK(R"({ "instrument": { "wave": "sine" }, "notes": "C4:0" })"), "/sounds/s/tracks/0/notes",
     "note 1 ('C4:0'): the length after ':' must be a number of beats above 0"},
    {"PitchedInstrument", TRACK(R"({ "instrument": { "wave": "sine", "frequency": 440 }, "notes": "C4" })"),
     "/sounds/s/tracks/0/instrument/frequency", "unknown key 'frequency'"},
    {"ZeroRepeats", TRACK(R"({ "instrument": { "wave": "sine" }, "notes": "C4", "repeat": 0 })"),
     "/sounds/s/tracks/0/repeat", "expected a whole number from 1 to 1000"},
};

#undef VOICE
#undef TRACK

// Names each case after its row instead of its index, as in
// Broken/SoundDefinitionErrorTest.NamesFileAndPlace/NotAnObject, so a single row can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Broken, SoundDefinitionErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Creates the missing parent folders first, because ofstream doesn't. Binary mode keeps line ends
// as written, so the bytes on disk are the same on every platform.
void writeFile(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

TEST(SoundDefinitionErrors, EveryMistakeOfAFileIsReportedAndItsGoodSoundsStay) {
    ContentErrors errors;
    // 'bad' holds two mistakes, a negative frequency and an unknown key, so a reader that stopped
    // at the first would report too few.
    const auto sounds = synth::readSoundFile(nlohmann::json::parse(R"({ "sounds": {
        "good": { "length": 0.1 },
        "bad": { "voices": [ { "wave": "sine", "frequency": -5, "duration": 1, "gain": 99 } ] },
        "fine": { "voices": [ { "wave": "noise", "duration": 0.1 } ] } } })"),
                                             "f.json", errors);
    ASSERT_EQ(sounds.size(), 2u);
    // nlohmann::json keeps the keys of an object sorted, so the sounds come back as 'fine', 'good'
    // and not in the order of the text.
    EXPECT_EQ(sounds[0].key, "fine");
    EXPECT_EQ(sounds[1].key, "good");
    ASSERT_EQ(errors.size(), 2u) << toString(errors);
    // 'gain' comes after 'frequency' both in the text and in the alphabet, so this pins the order
    // in which the reader makes its checks: the unknown key is reported before the bad value.
    EXPECT_EQ(errors[0].place, "/sounds/bad/voices/0/gain");
    EXPECT_EQ(errors[1].place, "/sounds/bad/voices/0/frequency");
}

TEST(SoundDefinitionErrors, TheContentCheckReadsEveryFileOfTheFolder) {
    TempDir dir;
    const auto content = dir.path() / "content";
    writeFile(content / "sounds/A.json", R"({ "sounds": { "x": { "lenth": 1 } } })");
    // Broken syntax, not a broken definition: after the comma a key has to follow, but the ']'
    // comes, which is the 25th character of the second line. With no parsed document to point
    // into, the place is a line and column.
    writeFile(content / "sounds/Sub/B.json", "{ \"sounds\": {\n  \"y\": { \"length\": 1 }, ]\n} }");
    writeFile(content / "sounds/C.json", R"({ "sounds": { "z": { "length": 1 } } })");
    // Must be skipped for its extension; read as a definition it would add a fourth error.
    writeFile(content / "sounds/notes.txt", "not a definition");
    writeFile(dir.path() / "elsewhere.json", R"({ "sounds": {} })");
    // The link lies inside the content folder but its target beside it, so the check has to look
    // at where a file really is and not only at its path.
    std::filesystem::create_symlink(dir.path() / "elsewhere.json", content / "sounds/Linked.json");

    const ContentErrors errors = checkSoundDefinitions(content);
    // One error each from A.json, Linked.json and Sub/B.json, in the order of their paths and not
    // the order of writing. The syntax error in B.json doesn't stop the others from being checked.
    ASSERT_EQ(errors.size(), 3u) << toString(errors);
    EXPECT_EQ(errors[0].file, (content / "sounds/A.json").string());
    EXPECT_EQ(errors[0].place, "/sounds/x/lenth");
    EXPECT_EQ(errors[1].file, (content / "sounds/Linked.json").string());
    EXPECT_NE(errors[1].message.find("outside the content folder"), std::string::npos) << errors[1].message;
    EXPECT_EQ(errors[2].file, (content / "sounds/Sub/B.json").string());
    EXPECT_EQ(errors[2].place, "line 2, column 25");

    EXPECT_TRUE(checkSoundDefinitions(dir.path() / "no such content").empty()) << "a project without sounds is fine";
}
