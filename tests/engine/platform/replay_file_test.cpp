// Replay files: what a recorder writes reads back exactly, hand-written spans expand to the right
// frames, and every mistake names the file and the line.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/replay_file.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using nlohmann::json;

namespace {

// Mask for one key in the layout of FrameInput::held: the enum's value is the bit position, so
// several keys combine with |. The shift is defined only while that value is below the width of
// unsigned long.
constexpr unsigned long bit(Key k) { return 1ul << static_cast<unsigned>(k); }

const std::string kHeader = R"({"replay": 1, "scene": "Track", "seed": 7, "dt": 0.016666668})";
// The same run declared as format 2. The "presses" key needs it: under kHeader that key is refused
// as unknown.
const std::string kHeader2 = R"({"replay": 2, "scene": "Track", "seed": 7, "dt": 0.016666668})";

// Gives the text a fixed file name, which MistakesNameTheFileAndLine expects to find in each
// error.
std::optional<Replay> parse(const std::string& text, ContentErrors& errors) {
    return parseReplay(text, "t.replay", errors);
}

}  // namespace

// A round trip through the three line writers and the parser. The values are picked to be lost by
// a careless conversion, so the comparisons are exact and have no tolerance.
TEST(ReplayFile, RecordedLinesReadBackExactly) {
    ReplayHeader header;
    header.scene = "Level 2";
    // The largest 64-bit value, 2^64 - 1. Read through a double it would round up to 2^64, and a
    // signed 64-bit integer cannot hold it.
    header.seed = 18446744073709551615ull;
    header.dt = 1.0f / 60.0f;
    FrameInput a;
    a.held = bit(Key::Right) | bit(Key::Space) | bit(Key::Interact);
    // Neither 0.1 nor 1/3 has an exact binary form, so these come back equal only if enough
    // decimals are written.
    a.axes = {{"Vertical", 0.1f}, {"Horizontal", -1.0f / 3.0f}};
    // Covers an id below zero and a coordinate far smaller than 1 as well as ordinary pixels.
    a.pointers = {{PointerEvent::Kind::Down, 0, {123.456f, 0.1f}}, {PointerEvent::Kind::Cancel, -1, {1e-3f, 719.99f}}};
    FrameInput b;  // everything let go
    b.pointers = {{PointerEvent::Kind::Up, 0, {7, 8}}};

    // Only frames 3 and 9 get a line; the frames between them need none. Frame lines must rise and
    // the end line must come last, or the parser refuses the text.
    const std::string text = replayHeaderLine(header) + "\n" + replayFrameLine(3, a) + "\n" + replayFrameLine(9, b) +
                             "\n" + replayEndLine(12) + "\n";
    ContentErrors errors;
    const auto r = parse(text, errors);
    // Must be an ASSERT: the lines below dereference r, which is empty when parsing fails.
    ASSERT_TRUE(r) << toString(errors);
    EXPECT_EQ(r->header.scene, header.scene);
    EXPECT_EQ(r->header.seed, header.seed);
    EXPECT_EQ(r->header.dt, header.dt);  // bit for bit: a replay must step exactly as the run did
    // The length comes from the end line, 12, and not from the last frame line, which is 9.
    EXPECT_EQ(r->frames, 12u);
    ASSERT_EQ(r->keyframes.size(), 2u);
    EXPECT_EQ(r->keyframes[0].frame, 3u);
    EXPECT_EQ(r->keyframes[0].input, a);
    EXPECT_EQ(r->keyframes[1].input, b);
    // Readable: key names and short decimals, not bits and 17 digits.
    EXPECT_NE(text.find(R"("held":["Right","Space","Interact"])"), std::string::npos) << text;
    // Nine digits or fewer are enough to name a float: 0.016666668 reads back as the same float as
    // 1.0f / 60.0f.
    EXPECT_NE(text.find(R"("dt":0.016666668)"), std::string::npos) << text;
    EXPECT_FALSE(r->header.window) << "a header without a screen reads as none";

    // The window is optional. Setting it on the same header shows that the key appears only when
    // there is a size to write.
    header.window = WindowSize{844, 390};
    const std::string line = replayHeaderLine(header);
    EXPECT_NE(line.find(R"("window":"844x390")"), std::string::npos) << line;
    // A header and an end line alone make a valid replay: a run of one frame with no input.
    const auto withWindow = parse(line + "\n" + replayEndLine(1) + "\n", errors);
    ASSERT_TRUE(withWindow) << toString(errors);
    ASSERT_TRUE(withWindow->header.window);
    EXPECT_EQ(withWindow->header.window->width, 844);
    EXPECT_EQ(withWindow->header.window->height, 390);
}

// Held keys and axes of a frame line stay in force until the next frame line replaces them. Keys
// from hold and tap lines are added on top, for their own frames only.
TEST(ReplayFile, FramesCarryTheirInputAndSpansAddKeys) {
    // Nothing in frames 1-4 but the hold from 3; Left from 5; pointers only in their own frame.
    const std::string text =
        kHeader + "\n" +
        R"({"frame": 5, "held": ["Left"], "axes": {"Vertical": -0.5}, "pointers": [{"kind": "down", "id": 2, "x": 1, "y": 2}]})"
        "\n"
        R"({"frame": 8})"
        "\n"
        "// spans may come in any order\n"
        R"({"tap": "Space", "frame": 9})"
        "\n"
        R"({"hold": ["Right", "Up"], "from": 3, "frames": 4})"
        "\n\n"
        R"({"end": 10})";
    ContentErrors errors;
    const auto r = parse(text, errors);
    ASSERT_TRUE(r) << toString(errors);
    // The hold starts at 3 and lasts 4 frames, so it covers 3 to 6. At 5 the frame line adds Left,
    // giving three keys; at 7 the hold is over and Left alone remains. The bare line for frame 8
    // clears both Left and the axis. Frame 1 lies before any line and reads as no input.
    const struct {
        std::uint64_t frame;
        unsigned long held;
        float vertical;
        std::size_t pointers;
    } cases[] = {
        {1, 0, 0, 0},
        {3, bit(Key::Right) | bit(Key::Up), 0, 0},
        {5, bit(Key::Left) | bit(Key::Right) | bit(Key::Up), -0.5f, 1},
        {6, bit(Key::Left) | bit(Key::Right) | bit(Key::Up), -0.5f, 0},
        {7, bit(Key::Left), -0.5f, 0},
        {8, 0, 0, 0},
        {9, bit(Key::Space), 0, 0},
        {10, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame);
        const FrameInput in = r->inputAt(c.frame);
        EXPECT_EQ(in.held, c.held);
        // An axis that is missing from the map counts as 0, so a frame passes whether the axis is
        // left out or stored as 0. -0.5 is exact in binary, which makes the plain comparison
        // sound.
        EXPECT_EQ(in.axes.contains("Vertical") ? in.axes.at("Vertical") : 0.0f, c.vertical);
        EXPECT_EQ(in.pointers.size(), c.pointers);
    }
}

TEST(ReplayFile, APressOrderReadsBackAndCountsInItsOwnFrameOnly) {
    FrameInput tapped;  // Down tapped twice, then Enter, within frame 4; Enter still held after it
    // Down is in the mask although it was let go within the frame: a key tapped in a frame counts
    // as held for that frame, and the parser refuses a press of a key that its frame does not
    // hold.
    tapped.held = bit(Key::Down) | bit(Key::Enter);
    // Down stands here twice on purpose. The held mask can show neither a repeat nor an order,
    // which is why presses are a list of their own.
    tapped.presses = {Key::Down, Key::Down, Key::Enter};
    FrameInput after;
    after.held = bit(Key::Enter);
    // Frame 5 needs its own line. Without it the held keys of frame 4 would carry on and Down
    // would still be held.
    const std::string text = replayHeaderLine({kReplayFormatVersion, "Track", 7, 1.0f / 60.0f, std::nullopt}) + "\n" +
                             replayFrameLine(4, tapped) + "\n" + replayFrameLine(5, after) + "\n" + replayEndLine(6) +
                             "\n";
    EXPECT_NE(text.find(R"("presses":["Down","Down","Enter"])"), std::string::npos) << text;
    ContentErrors errors;
    const auto r = parse(text, errors);
    ASSERT_TRUE(r) << toString(errors);
    // The writer's current version. Raising kReplayFormatVersion means changing this line, and the
    // "newer format" case below, which expects 3 to be refused.
    EXPECT_EQ(r->header.version, 2);
    EXPECT_EQ(r->inputAt(4), tapped);
    EXPECT_EQ(r->inputAt(5), after);
    EXPECT_TRUE(r->inputAt(6).presses.empty()) << "a frame line's presses are its own frame's, as its pointers";

    // The keys a press names may be held by a tap line instead of the frame line's own list.
    const auto spans = parse(kHeader2 + "\n" + R"({"frame": 3, "presses": ["Enter", "Down"]})" + "\n" +
                                 R"({"tap": ["Down", "Enter"], "frame": 3})" + "\n{\"end\": 4}",
                             errors);
    // The frame line stands before the tap that holds its keys, so a press can be checked against
    // the held keys only after the later lines are read too.
    ASSERT_TRUE(spans) << toString(errors);
    // The order is that of the presses list, Enter then Down, and not that of the tap line, which
    // names Down first.
    EXPECT_EQ(spans->inputAt(3).presses, (std::vector<Key>{Key::Enter, Key::Down}));
    EXPECT_EQ(spans->inputAt(3).held, bit(Key::Down) | bit(Key::Enter));
}

// Each text holds one mistake, and parsing must give back no replay and exactly one error for it.
TEST(ReplayFile, MistakesNameTheFileAndLine) {
    const struct {
        const char* name;
        std::string text;
        const char* place;
        // Only a part of the message, found anywhere in it, so wording around it can change
        // without touching this table.
        const char* message;
    } cases[] = {
        {"broken JSON", kHeader + "\n{\"end\": 5}\n{\"frame\": 3,,}", "line 3, column 13",
         "syntax error while parsing"},
        {"no header", "// hi\n{\"frame\": 1}\n{\"end\": 5}", "line 2", "the first line must be the header"},
        {"newer format",
         R"({"replay": 3, "scene": "0", "seed": 1, "dt": 0.02})"
         "\n{\"end\": 1}",
         "line 1, /replay", "format version 3 is newer than this game reads (2)"},
        {"header without dt",
         R"({"replay": 1, "scene": "0", "seed": 1})"
         "\n{\"end\": 1}",
         "line 1", "missing key 'dt'"},
        {"dt out of range",
         R"({"replay": 1, "scene": "0", "seed": 1, "dt": 0})"
         "\n{\"end\": 1}",
         "line 1, /dt", "expected the seconds of a frame, above 0 and at most 1, found the number 0"},
        {"window of no size",
         R"({"replay": 2, "scene": "0", "seed": 1, "dt": 0.02, "window": "0x390"})"
         "\n{\"end\": 1}",
         "line 1, /window", "expected the screen's size in pixels, WIDTHxHEIGHT with each side from 1 to 8192"},
        {"window as a list",
         R"({"replay": 2, "scene": "0", "seed": 1, "dt": 0.02, "window": [844, 390]})"
         "\n{\"end\": 1}",
         "line 1, /window", "(such as \"844x390\"), found a list of 2"},
        {"typo in a key", kHeader + "\n{\"frame\": 1, \"hled\": [\"Left\"]}\n{\"end\": 5}", "line 2, /hled",
         "unknown key 'hled' of a frame line (known: frame, held, axes, pointers)"},
        {"unknown key name", kHeader + "\n{\"frame\": 1, \"held\": [\"Left\", \"Jump\"]}\n{\"end\": 5}",
         "line 2, /held/1",
         "unknown input key 'Jump' (known: Left, Right, Up, Down, Space, Backspace, Escape, Enter, Interact)"},
        {"held of another kind", kHeader + "\n{\"frame\": 1, \"held\": 3}\n{\"end\": 5}", "line 2, /held",
         "expected a key name or a list of key names (Left, Right, Up, Down, Space, Backspace, Escape, Enter, "
         "Interact), found "
         "the number 3"},
        {"frames out of order", kHeader + "\n{\"frame\": 4}\n{\"frame\": 4}\n{\"end\": 5}", "line 3",
         "frame 4 comes after frame 4"},
        {"hold past the end", kHeader + "\n{\"hold\": \"Right\", \"from\": 3, \"frames\": 3}\n{\"end\": 4}", "line 2",
         "frame 5 is past the end of the run (4 frames, line 3)"},
        {"axis out of range", kHeader + "\n{\"frame\": 1, \"axes\": {\"Vertical\": 2}}\n{\"end\": 5}",
         "line 2, /axes/Vertical", "expected a number from -1 to 1, found the number 2"},
        {"pointer kind",
         kHeader + "\n{\"frame\": 1, \"pointers\": [{\"kind\": \"tap\", \"id\": 0, \"x\": 1, \"y\": 1}]}\n{\"end\": 5}",
         "line 2, /pointers/0/kind", "unknown pointer kind 'tap' (known: down, move, up, cancel)"},
        {"unknown outcome", kHeader + "\n{\"expect\": \"win\"}\n{\"end\": 5}", "line 2, /expect",
         "unknown expectation 'win' (known: scene, position, object, field, setting)"},
        {"setting of a list", kHeader + "\n{\"expect\": \"setting\", \"key\": \"K\", \"value\": [1]}\n{\"end\": 5}",
         "line 2, /value", "expected a string or a number, found a list of 1"},
        {"setting without key", kHeader + "\n{\"expect\": \"setting\", \"value\": 1}\n{\"end\": 5}", "line 2",
         "missing key 'key'"},
        {"bad op",
         kHeader + "\n{\"expect\": \"position\", \"object\": \"A\", \"axis\": \"x\", \"op\": \"=>\", \"value\": "
                   "1}\n{\"end\": 5}",
         "line 2, /op", "unknown op '=>' (known: ==, !=, <, <=, >, >=)"},
        {"field without value",
         kHeader + "\n{\"expect\": \"field\", \"object\": \"A\", \"component\": \"C\", \"field\": \"f\"}\n{\"end\": 5}",
         "line 2", "missing key 'value' (what the field is compared with)"},
        {"when and frame",
         kHeader + "\n{\"expect\": \"object\", \"object\": \"A\", \"when\": \"end\", \"frame\": 2}\n{\"end\": 5}",
         "line 2", "either \"when\" or \"frame\""},
        {"presses in a version 1 file",
         kHeader + "\n{\"frame\": 1, \"held\": \"Down\", \"presses\": [\"Down\"]}\n{\"end\": 5}", "line 2, /presses",
         "unknown key 'presses' of a frame line"},
        {"presses not a list", kHeader2 + "\n{\"frame\": 1, \"held\": \"Down\", \"presses\": \"Down\"}\n{\"end\": 5}",
         "line 2, /presses",
         "expected a list of key names (Left, Right, Up, Down, Space, Backspace, Escape, Enter, Interact) in "
         "the order they were pressed, found the string \"Down\""},
        {"presses empty", kHeader2 + "\n{\"frame\": 1, \"held\": \"Down\", \"presses\": []}\n{\"end\": 5}",
         "line 2, /presses", "in the order they were pressed, found a list of 0"},
        {"presses naming no key",
         kHeader2 + "\n{\"frame\": 1, \"held\": \"Down\", \"presses\": [\"Down\", \"Jump\"]}\n{\"end\": 5}",
         "line 2, /presses/1", "unknown input key 'Jump' (known: Left, Right,"},
        {"a press of a key not held",
         kHeader2 + "\n{\"frame\": 2, \"held\": \"Down\", \"presses\": [\"Down\", \"Enter\"]}\n"
                    "{\"tap\": \"Up\", \"frame\": 2}\n{\"end\": 5}",
         "line 2", "\"presses\" names Enter, which frame 2 does not hold"},
        {"line after the end", kHeader + "\n{\"end\": 5}\n{\"frame\": 1}", "line 3", "nothing may follow the end line"},
        {"no end", kHeader + "\n{\"frame\": 1}\n", "end of file", "no end line"},
        {"empty", "\n// nothing\n", "end of file", "the file is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so that the count below is of this case's errors alone.
        ContentErrors errors;
        EXPECT_FALSE(parse(c.text, errors));
        // One mistake must not set off a string of follow-up errors. The ASSERT also guards the
        // use of errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << toString(errors);
        EXPECT_EQ(errors[0].file, "t.replay");
        EXPECT_EQ(errors[0].place, c.place);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

TEST(ReplayFile, MissingFileIsNamed) {
    testing_support::TempDir dir;
    ContentErrors errors;
    // The directory exists but nothing was written to it, so it is the opening that fails and not
    // the parsing.
    EXPECT_FALSE(readReplay(dir.path() / "gone.replay", errors));
    ASSERT_EQ(errors.size(), 1u);
    // Compared whole: with no line to point at, the message follows straight after the path.
    EXPECT_EQ(errors[0].toString(), (dir.path() / "gone.replay").string() + ": cannot open the replay file");
}

// Covers compareJson on its own, without a run. Numbers compare across integer and float, lists
// element by element, and an ordering of things that are not numbers is false and not an error.
TEST(ReplayFile, ComparisonsTreatFloatFieldsAsTheirDecimals) {
    using Op = Expectation::Op;
    const struct {
        // Built from a float, as a component's field would be. JSON stores it widened to a double,
        // so json(0.1f) holds about 0.1000000015 and a plain == with 0.1 would fail.
        json actual;
        Op op;
        // The side written in the replay file, where decimals are read as doubles.
        json expected;
        bool holds;
    } cases[] = {
        {json(0.1f), Op::Eq, json(0.1), true},  // a float field holding 0.1 equals the 0.1 written in the file
        {json(0.1f), Op::Ne, json(0.1), false},
        {json(3), Op::Eq, json(3.0), true},
        {json(3), Op::Eq, json(4), false},
        {json(2), Op::Lt, json(3), true},
        {json(3), Op::Le, json(3), true},
        {json(3.5f), Op::Gt, json(3), true},
        {json(3), Op::Gt, json(3), false},
        {json(2.9f), Op::Ge, json(3), false},
        {json("a"), Op::Lt, json("b"), false},  // ordering needs numbers
        {json("hero"), Op::Eq, json("hero"), true},
        {json::array({0.1f, 2.0f}), Op::Eq, json::array({0.1, 2}), true},
        {json::array({0.1f, 2.0f}), Op::Eq, json::array({0.1, 2, 3}), false},
        {json(true), Op::Eq, json(false), false},
        {json(nullptr), Op::Eq, json(nullptr), true},
    };
    for (const auto& c : cases) {
        // Shows the widened value of a float, so the trace for 0.1f has more digits than the
        // table.
        SCOPED_TRACE(c.actual.dump() + " " + std::string(opText(c.op)) + " " + c.expected.dump());
        EXPECT_EQ(compareJson(c.actual, c.op, c.expected), c.holds);
    }
}
