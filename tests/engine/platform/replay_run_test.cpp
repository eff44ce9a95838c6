// Recording and replaying whole runs through the game's command line: a replay ends in the state
// the recorded run ended in, the command line cannot contradict it, and the outcomes it expects
// decide the exit code.

#include <gtest/gtest.h>

#include "engine/render/texture_loader.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/engine_types.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/platform_systems.h"
#include "engine/platform/replay_player.h"
#include "engine/platform/runner.h"
#include "engine/platform/sdl_input_system.h"
#include "engine/reflect/registry.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using testing_support::TempDir;

namespace {

// Walks with the arrow keys, climbs with the "Vertical" axis, jumps a random height on Space and
// counts taps: every kind of input leaves a trace in its fields and its position. A jump is also
// kept in the settings store ("Jumps", and "LastKey" = "Space"). Escape quits the game, as a title
// screen's Quit button does.
class Walker : public Component {
public:
    float speed = 1.0f;
    int jumps = 0;
    // Sum of one random draw from 0.5 to 1.5 per jump. It comes out the same only if the seed, the
    // number of draws and their order are the same.
    float lift = 0.0f;
    int taps = 0;
    // Position of the latest pointer that went down, stored as it arrived.
    Vec2 tapAt;

    // Reads input only through the engine's Input, so live, scripted and replayed runs take the
    // same path through this code.
    void update() override {
        const Input& in = input();
        Vec3 p = transform().localPosition();
        // Left and Right are applied separately, so holding both cancels out.
        if (in.isHeld(Key::Right)) p.x += speed * time().deltaTime();
        if (in.isHeld(Key::Left)) p.x -= speed * time().deltaTime();
        // The climb does not use speed: a full axis moves one unit per second.
        p.y += in.axis("Vertical") * time().deltaTime();
        // p is a copy, so the move takes effect only when it is written back here.
        transform().setLocalPosition(p);
        // A press, not a hold: keeping Space down over many frames gives one jump, and two presses
        // within one frame also give one.
        if (in.wasPressed(Key::Space)) {
            ++jumps;
            lift += random().range(0.5f, 1.5f);
            // Stores the running count, so an outcome can ask for the value at a given frame: 1 at
            // frame 20 when Space was tapped at 10 and 30, and 2 at the end.
            engine().settings().setInt("Jumps", jumps);
            engine().settings().setString("LastKey", "Space");
        }
        // Looks at every event of the frame, so two touches that land together count as two taps.
        // Moves, lifts and cancels are passed over.
        for (const auto& e : in.pointerEvents())
            if (e.kind == PointerEvent::Kind::Down) {
                ++taps;
                tapAt = e.position;
            }
        // Comes last, so the frame's movement and counts are already applied when the game is
        // asked to quit.
        if (in.wasPressed(Key::Escape)) engine().quit();
    }

    // The outcome lines below refer to fields by these names, and the error for an unknown field
    // lists them in this order. Renaming or moving one changes the text that
    // WrongFilesStopBeforeTheRun expects.
    static void reflect(TypeBuilder<Walker>& t) {
        t.field("speed", &Walker::speed)
            .field("jumps", &Walker::jumps)
            .field("lift", &Walker::lift)
            .field("taps", &Walker::taps)
            .field("tapAt", &Walker::tapAt);
    }
};

// The name given here is the one that "component" uses in the outcome lines.
void registerWalker(TypeRegistry& r) { r.add<Walker>("Walker"); }

// One key as a bit of Input::heldBits(), for the masks that the journal is compared with.
constexpr unsigned long bit(Key k) { return 1ul << static_cast<unsigned>(k); }

// Stands in for the player during the recorded run.
class ScriptedPlayer : public System {
public:
    // Works out the input from the frame number alone and keeps no state of its own, so each
    // recording is of the same run.
    void input(Engine& e) override {
        const auto f = e.time().frameCount();
        Input& in = e.input();
        // Held keys are set in each frame, to true or to false, so that a key is let go when its
        // range ends.
        in.setHeld(Key::Right, f <= 40);
        in.setHeld(Key::Space, f == 10 || f == 30);
        // Frames 20 to 50 are 31 frames, so the climb is 31 * 0.5 / 50 = 0.31 units.
        in.setAxis("Vertical", f >= 20 && f <= 50 ? 0.5f : 0.0f);
        // Fractions of a pixel, so that rounding a position to whole pixels in the file would show
        // up in tapAt.
        if (f == 5) in.addPointerEvent({PointerEvent::Kind::Down, 0, {100.25f, 200.5f}});
        if (f == 6) in.addPointerEvent({PointerEvent::Kind::Up, 0, {101.0f, 201.0f}});
    }
};

// Not the default delta, so that a replay that ignored its header's dt would end elsewhere.
constexpr float kDt = 1.0f / 50.0f;
// Well past frame 51, where the script last changes anything. The tail has no new input, so a
// replay has to take its length from the end line.
constexpr int kFrames = 90;

// What one run of the command line left behind: its exit code and everything it printed.
struct RunResult {
    // In these tests 0 is a good run, 1 a failed one (an outcome, the game quitting early, a bad
    // file, an unwritable screenshot), and 2 a command line that cannot be followed.
    int code = 0;
    std::string out, err;
    /// The hash printed by --state-hash, or "" when there is none.
    std::string hash() const {
        // The label is 12 characters long, and the 16 after it are the hash in hex, the same form
        // that record() returns.
        const auto at = out.rfind("state-hash: ");
        return at == std::string::npos ? std::string() : out.substr(at + 12, 16);
    }
};

// Gives each test two ways to make a run: record() drives an Engine directly, while run() goes
// through runMain as the game does. Both use the same fixture content and the same types, which is
// what makes their state hashes comparable.
class ReplayRunTest : public ::testing::Test {
protected:
    GameSetup setup() const {
        GameSetup g;
        g.appName = "duskglyph-test";
        g.contentDir = TEST_FIXTURES_DIR "/platform";
        // Without this the fixture scenes could not create a Walker, and outcome lines could not
        // name one.
        g.registerTypes = registerWalker;
        return g;
    }

    /// Runs the game's command line in this process, with the fixture content and fresh settings.
    RunResult run(std::vector<std::string> args) {
        // A new directory for each run, so that "Jumps" stored by one run cannot satisfy an
        // outcome in the next. It has to outlive the call to runMain.
        TempDir settings;
        // "game" takes the place of the program name in argv[0]. This has to happen before argv is
        // filled, because inserting moves the strings.
        args.insert(args.begin(), {"game", "--settings", settings.path().string()});
        // Holds pointers into args, which must stay unchanged until runMain returns.
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        RunResult r;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        r.code = runMain(static_cast<int>(argv.size()), argv.data(), setup());
        r.out = ::testing::internal::GetCapturedStdout();
        r.err = ::testing::internal::GetCapturedStderr();
        return r;
    }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned. Writing the same name again replaces the file, which the loops
    // below use.
    std::string write(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        std::ofstream(path) << text;
        return path.string();
    }

    /// Records kFrames frames of the scripted player on "Track" with seed 7; returns the end state's hash.
    std::string record(const std::filesystem::path& file) {
        TempDir settings;
        EngineConfig config;
        config.contentDir = TEST_FIXTURES_DIR "/platform";
        config.settingsDir = settings.path();
        // Must be the seed written in the header below. A different one would give other jump
        // heights in the replay, and another hash.
        config.seed = 7;
        Engine engine(config, withEngineTypes(registerWalker));
        // Added before the recorder, because input hooks run in the order the systems were added:
        // the recorder then sees the frame's input after the script has set it.
        engine.addSystem(std::make_unique<ScriptedPlayer>());
        // The engine owns the recorder, so this reference is good only as long as the engine is.
        auto& recorder = static_cast<InputRecorder&>(engine.addSystem(
            std::make_unique<InputRecorder>(file, ReplayHeader{kReplayFormatVersion, "Track", 7, kDt, std::nullopt})));
        EXPECT_TRUE(engine.loadSceneNow("Track"));
        // Each step is exactly the header's dt. Measured time would differ from run to run and
        // could not be replayed.
        for (int i = 0; i < kFrames; ++i) engine.runFrame(kDt);
        // Has to come before the file is replayed, since a replay without an end line is refused.
        EXPECT_TRUE(recorder.finish());
        // 16 hex digits and the closing zero.
        char hex[17];
        // Padded with zeros to 16 digits; a shorter hash would not equal the 16 characters that
        // RunResult::hash() cuts out.
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(engine.stateHash()));
        return hex;
    }

    // gtest builds a new fixture for each test, so files of the same name in two tests do not
    // meet.
    TempDir dir;
};

// Format 1 and no window, for the replays written by hand. Its dt is 1/60, not the kDt of the
// recorded runs.
const std::string kHeader = R"({"replay": 1, "scene": "Track", "seed": 7, "dt": 0.016666668})";

}  // namespace

// The recording comes from an Engine set up by hand and the replays from the command line, so
// equal hashes also show that both set up the run alike.
TEST_F(ReplayRunTest, ReplayEndsInTheRecordedStateEveryTime) {
    const auto file = dir.path() / "walk.replay";
    const std::string recorded = record(file);

    const RunResult first = run({"--replay", file.string(), "--headless", "--state-hash"});
    // Runs again in the same process, so state left behind by the first run would show as a
    // different hash.
    const RunResult second = run({"--replay", file.string(), "--headless", "--state-hash"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.hash(), recorded);
    EXPECT_EQ(second.hash(), recorded);

    // The input is what made the state: the same run without it ends elsewhere.
    const auto idle = write("idle.replay", replayHeaderLine({kReplayFormatVersion, "Track", 7, kDt, std::nullopt}) +
                                               "\n" + replayEndLine(kFrames) + "\n");
    const RunResult still = run({"--replay", idle, "--headless", "--state-hash"});
    ASSERT_EQ(still.code, 0) << still.err;
    // Guards the checks above: a hash that did not depend on the input would pass them without
    // proving anything.
    EXPECT_NE(still.hash(), recorded);
}

// Playing and recording at once: the recorder takes its input from the player here, not from a
// device, and the copy has to be as good as the original.
TEST_F(ReplayRunTest, RecordingAReplayGivesAFileThatEndsTheSame) {
    const auto original = dir.path() / "walk.replay";
    const std::string recorded = record(original);
    const auto copy = (dir.path() / "copy.replay").string();

    const RunResult rerecord = run({"--replay", original.string(), "--headless", "--record", copy, "--state-hash"});
    ASSERT_EQ(rerecord.code, 0) << rerecord.err;
    const RunResult replayed = run({"--replay", copy, "--headless", "--state-hash"});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    // Two separate claims: recording did not disturb the run it watched, and what it wrote leads
    // to the same state.
    EXPECT_EQ(rerecord.hash(), recorded);
    EXPECT_EQ(replayed.hash(), recorded);

    // Reading and writing one path would destroy the input of the run, so the command line is
    // refused with code 2.
    const RunResult overwrite = run({"--replay", copy, "--headless", "--record", copy});
    EXPECT_EQ(overwrite.code, 2);
    EXPECT_NE(overwrite.err.find("--record would overwrite the replay it plays"), std::string::npos) << overwrite.err;
}

// Live keys from SDL's queue, with taps quicker than a frame and presses out of key order: the
// recording gives a replay every frame's held keys and presses exactly as the game saw them.
TEST_F(ReplayRunTest, TapsWithinAFrameAndThePressOrderAreRecordedAsTheGameSawThem) {
    // Lets SDL run without a display. It has to be set before SDL's video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Fills in only the type, the state and the scancode, and leaves the rest of the event zero.
    // The scancode is what tells the keys apart.
    const auto key = [](Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        return e;
    };
    const Uint32 D = SDL_KEYDOWN, U = SDL_KEYUP;
    // What arrives before each frame.
    const std::map<std::uint64_t, std::vector<SDL_Event>> script = {
        {3, {key(D, SDL_SCANCODE_SPACE), key(U, SDL_SCANCODE_SPACE)}},
        {5, {key(D, SDL_SCANCODE_RIGHT)}},
        {6, {key(U, SDL_SCANCODE_RIGHT), key(D, SDL_SCANCODE_RIGHT), key(U, SDL_SCANCODE_RIGHT)}},
        {8, {key(D, SDL_SCANCODE_RETURN), key(D, SDL_SCANCODE_DOWN), key(U, SDL_SCANCODE_DOWN)}},
        {9, {key(U, SDL_SCANCODE_RETURN)}},
        {10, {key(D, SDL_SCANCODE_SPACE), key(U, SDL_SCANCODE_SPACE), key(D, SDL_SCANCODE_SPACE)}},
        {12, {key(U, SDL_SCANCODE_SPACE), key(D, SDL_SCANCODE_LEFT), key(U, SDL_SCANCODE_LEFT)}},
    };
    // The two things a frame line has to carry for keys: the mask alone would lose repeated
    // presses and their order.
    struct Seen {
        unsigned long held;
        std::vector<Key> presses;
        // Lets whole vectors of frames be compared in one step at the end.
        bool operator==(const Seen&) const = default;
    };
    // Writes down what the game reads in each frame, after every input hook before it.
    class Journal : public System {
    public:
        std::vector<Seen> frames;
        // Appends one entry per frame, so frames[i] is frame i + 1. It must be added after the
        // system that supplies the input, or it would write down the frame before that input
        // arrives.
        void input(Engine& e) override { frames.push_back({e.input().heldBits(), e.input().keyPresses()}); }
    };
    const auto file = dir.path() / "taps.replay";
    // Longer than the script, which ends at frame 12, so the frames after the last key is let go
    // are compared too.
    constexpr int kTapFrames = 16;
    TempDir settings;
    EngineConfig config;
    config.contentDir = TEST_FIXTURES_DIR "/platform";
    config.settingsDir = settings.path();
    config.seed = 7;

    // Declared outside the block because the journal goes away with its engine.
    std::vector<Seen> live;
    std::uint64_t liveHash = 0;
    {
        Engine engine(config, withEngineTypes(registerWalker));
        engine.addSystem(std::make_unique<SdlInputSystem>());
        // Drops whatever is already in SDL's queue, so the first frames see nothing but the
        // script.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        auto& journal = static_cast<Journal&>(engine.addSystem(std::make_unique<Journal>()));
        auto& recorder = static_cast<InputRecorder&>(engine.addSystem(
            std::make_unique<InputRecorder>(file, ReplayHeader{kReplayFormatVersion, "Track", 7, kDt, std::nullopt})));
        ASSERT_TRUE(engine.loadSceneNow("Track"));
        // Counts from 1 to match the frame numbers in the script and in the replay file.
        for (std::uint64_t f = 1; f <= kTapFrames; ++f) {
            if (auto it = script.find(f); it != script.end()) {
                // A copy of each event, because SDL_PushEvent takes a pointer it may write
                // through. It returns 1 only when the event was queued; a filtered event gives 0.
                for (SDL_Event e : it->second) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            }
            engine.runFrame(kDt);
        }
        ASSERT_TRUE(recorder.finish());
        // Both results are copied out before the block ends and the live engine is destroyed.
        live = journal.frames;
        liveHash = engine.stateHash();
    }
    ASSERT_EQ(live.size(), static_cast<std::size_t>(kTapFrames));
    // Index 2 is frame 3. Space went down and up before the frame ran, and still shows as held for
    // that one frame.
    EXPECT_EQ(live[2], (Seen{bit(Key::Space), {Key::Space}})) << "the tap is held in its frame";
    EXPECT_EQ(live[3], (Seen{0, {}})) << "and let go in the next";
    // Right was already down from frame 5. Up, down, up within frame 6 leaves it up in SDL's view,
    // yet the game sees one new press and a held key.
    EXPECT_EQ(live[5], (Seen{bit(Key::Right), {Key::Right}})) << "let go and pressed again";
    // Arrival order, Enter before Down, although Down comes first in the list of keys. Sorting the
    // presses by key would fail here.
    EXPECT_EQ(live[7], (Seen{bit(Key::Enter) | bit(Key::Down), {Key::Enter, Key::Down}}));
    // Two presses of one key in one frame: the mask has a single bit for them, while the list
    // keeps both.
    EXPECT_EQ(live[9], (Seen{bit(Key::Space), {Key::Space, Key::Space}}));

    ContentErrors errors;
    auto replay = readReplay(file, errors);
    ASSERT_TRUE(replay) << toString(errors);
    EXPECT_EQ(replay->header.version, 2);
    Engine engine(config, withEngineTypes(registerWalker));
    // The player takes over the replay, so the header has to be checked before this line.
    engine.addSystem(std::make_unique<ReplayPlayer>(std::move(*replay)));
    // Follows the player as it followed the SDL system in the live run, so both journals are taken
    // at the same point of the frame.
    auto& journal = static_cast<Journal&>(engine.addSystem(std::make_unique<Journal>()));
    ASSERT_TRUE(engine.loadSceneNow("Track"));
    for (int f = 0; f < kTapFrames; ++f) engine.runFrame(kDt);
    // Compares all 16 frames, the quiet ones too. The hash then shows that the game made the same
    // of them.
    EXPECT_EQ(journal.frames, live);
    EXPECT_EQ(engine.stateHash(), liveHash);
}

// An option that repeats what the replay says is accepted; one that would change the run is
// refused with code 2 and named.
TEST_F(ReplayRunTest, CommandLineMustAgreeWithTheReplay) {
    // Has no pointer events, and that is why the "--window" row passes. With touches, the size
    // would have to match.
    const auto file = write("short.replay", kHeader + "\n{\"end\": 30}\n");
    const struct {
        // Needs at least two entries, the option and its value, because the trace below reads
        // both.
        std::vector<std::string> extra;
        int code;
        const char* message;
    } cases[] = {
        {{"--seed", "9"}, 2, "--seed 9 disagrees with the replay"},
        {{"--dt", "0.02"}, 2, "--dt 0.02 disagrees with the replay"},
        {{"--scene", "Finish"}, 2, "--scene Finish disagrees with the replay"},
        {{"--frames", "5"}, 2, "--frames 5 disagrees with the replay"},
        {{"--window", "844x390"}, 0, "every expected outcome held"},  // keys alone play alike on any screen
        {{"--seed", "7", "--dt", "0.016666668", "--scene", "Track", "--frames", "30"},
         0,
         "every expected outcome held"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.front() + " " + c.extra[1]);
        std::vector<std::string> args = {"--replay", file, "--headless"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.code, c.code);
        // Refusals are printed to stderr and the closing report to stdout, so both are searched.
        EXPECT_NE((r.err + r.out).find(c.message), std::string::npos) << r.err << r.out;
    }
    // The same file with no extra options: leaving out --headless is enough to have it refused.
    const RunResult windowed = run({"--replay", file});
    EXPECT_EQ(windowed.code, 2);
    EXPECT_NE(windowed.err.find("add --headless"), std::string::npos) << windowed.err;
}

// Puts holding and failing outcomes in one replay, so that a single run shows each failure
// reported and nothing reported for the rest.
TEST_F(ReplayRunTest, EveryOutcomeThatFailsIsNamedAndFailsTheRun) {
    // Right is held in frames 1-60 at speed 3 (x reaches 3, less float rounding), then Left in
    // 61-90 (back to 1.5); Space is tapped at 10 and 30.
    const struct {
        std::string line;
        bool holds;
        // Must be part of the failure's own line. The positions stop at "2.99" and "1.49" because
        // adding 1/20 many times in floats ends just under 3 and 1.5.
        const char* found;  // what a failure reports having seen
    } cases[] = {
        {R"({"expect": "scene", "name": "Track"})", true, ""},
        {R"({"expect": "scene", "name": "Finish"})", false, "the scenes loaded were \"Track\""},
        {R"({"expect": "position", "object": "Runner", "axis": "x", "op": ">=", "value": 2.9})", true, ""},
        {R"({"expect": "position", "object": "Runner", "axis": "x", "op": ">=", "value": 100})", false,
         "its highest x was 2.99"},
        {R"({"expect": "position", "object": "Runner", "axis": "x", "op": ">", "value": 2, "when": "end"})", false,
         "x was 1.49"},
        {R"({"expect": "object", "object": "Runner"})", true, ""},
        {R"({"expect": "object", "object": "Flag", "active": false})", true, ""},
        {R"({"expect": "object", "object": "Flag"})", false, "it was inactive"},
        {R"({"expect": "object", "object": "Ghost"})", false, "there was no such object"},
        {R"({"expect": "field", "object": "Runner", "component": "Walker", "field": "jumps", "value": 2})", true, ""},
        {R"({"expect": "field", "object": "Runner", "component": "Walker", "field": "speed", "value": 3})", true, ""},
        {R"({"expect": "field", "object": "Runner", "component": "Walker", "field": "jumps", "op": ">", "value": 2})",
         false, "it was 2"},
        {R"({"expect": "field", "object": "Runner", "component": "Walker", "field": "jumps", "value": 1, "frame": 20})",
         true, ""},
        {R"({"expect": "field", "object": "Runner", "component": "Walker", "field": "jumps", "value": 0, "frame": 20})",
         false, "it was 1"},
        {R"({"expect": "field", "object": "Flag", "component": "Walker", "field": "jumps", "value": 0})", false,
         "it had no Walker"},
        {R"({"expect": "setting", "key": "Jumps", "value": 2})", true, ""},
        {R"({"expect": "setting", "key": "Jumps", "op": ">", "value": 2})", false, "it was 2"},
        {R"({"expect": "setting", "key": "Jumps", "value": 1, "frame": 20})", true, ""},
        {R"({"expect": "setting", "key": "LastKey", "value": "Space"})", true, ""},
        {R"({"expect": "setting", "key": "LastKey", "value": "Escape"})", false, "it was \"Space\""},
        {R"({"expect": "setting", "key": "Unwritten", "value": ""})", true, ""},
        {R"({"expect": "setting", "key": "Unwritten", "value": 0, "when": "any"})", true, ""},
    };
    std::string text = kHeader + "\n" + R"({"hold": "Right", "from": 1, "frames": 60})" + "\n" +
                       R"({"hold": "Left", "from": 61, "frames": 30})" + "\n" + R"({"tap": "Space", "frame": 10})" +
                       "\n" + R"({"tap": "Space", "frame": 30})" + "\n";
    // The first outcome follows the five lines above. Adding another input line means raising this
    // number too.
    const int firstLine = 6;
    for (const auto& c : cases) text += c.line + "\n";
    // 60 frames of Right and 30 of Left make up the 90.
    text += "{\"end\": 90}\n";
    const auto file = write("outcomes.replay", text);

    const RunResult r = run({"--replay", file, "--headless"});
    // A single failing outcome is enough for code 1, however many others hold.
    EXPECT_EQ(r.code, 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        // The colon after the number ends the match, so a line number cannot be taken for the
        // start of a longer one.
        const std::string at = file + ": line " + std::to_string(firstLine + static_cast<int>(i)) + ": expected ";
        const auto reported = r.err.find(at);
        // Checks both directions: an outcome that fails must be reported, and one that holds must
        // not be.
        EXPECT_EQ(reported != std::string::npos, !cases[i].holds) << r.err;
        if (reported != std::string::npos) {
            // Cut at the end of the line, so that text from another outcome's failure cannot
            // satisfy the check.
            const std::string message = r.err.substr(reported, r.err.find('\n', reported) - reported);
            EXPECT_NE(message.find(cases[i].found), std::string::npos) << message;
        }
    }
}

TEST_F(ReplayRunTest, AGameThatQuitsBeforeTheEndFailsTheReplay) {
    // Escape quits in frame 20 of 90, before any outcome is due; what was due at the end would
    // still hold, and an early end must fail the run all the same, saying where it stopped.
    const struct {
        const char* name;
        // Either empty or ending in a newline, since the end line is appended directly after it.
        std::string expectations;
    } cases[] = {
        {"no outcomes", ""},
        {"outcomes that hold", R"({"expect": "scene", "name": "Track"})"
                               "\n"
                               R"({"expect": "object", "object": "Runner"})"
                               "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case under the same name, so the two runs differ only in their
        // outcome lines.
        const auto file = write("quit.replay", kHeader + "\n" + R"({"tap": "Escape", "frame": 20})" + "\n" +
                                                   c.expectations + "{\"end\": 90}\n");
        const RunResult r = run({"--replay", file, "--headless", "--state-hash"});
        EXPECT_EQ(r.code, 1);
        // Names the file but no line, because no single line is at fault. Both the frame reached
        // and the frame expected are given.
        EXPECT_NE(r.err.find(file + ": the game quit at frame 20, before the replay's end at frame 90"),
                  std::string::npos)
            << r.err;
        // The closing report must be missing as well: printed next to code 1, it would contradict
        // the failure.
        EXPECT_EQ(r.out.find("every expected outcome held"), std::string::npos) << r.out;
        EXPECT_FALSE(r.hash().empty()) << "the state at the quit is still printed";
    }
    // The same quit on the last frame is the replay's own end.
    const auto last = write("last.replay", kHeader + "\n" + R"({"tap": "Escape", "frame": 90})" + "\n{\"end\": 90}\n");
    const RunResult atEnd = run({"--replay", last, "--headless"});
    // With 90 of 90 frames played nothing was cut short, so quitting there is not a failure.
    EXPECT_EQ(atEnd.code, 0) << atEnd.err;
    EXPECT_NE(atEnd.out.find("90 frames, every expected outcome held"), std::string::npos) << atEnd.out;
}

// The first file is broken as text. The others parse well, and their mistakes can be found only
// against the game's registered types and its scene list; that check too has to come before the
// first frame.
TEST_F(ReplayRunTest, WrongFilesStopBeforeTheRun) {
    const struct {
        // Also the name of the file written for the case.
        const char* name;
        std::string text;
        // The first three start at the colon that follows the file name. In {"frame" 2} the quoted
        // key takes columns 2 to 8, so the 2 where a colon was due is column 10.
        const char* message;
    } cases[] = {
        {"bad line", kHeader + "\n{\"frame\": 1}\n{\"frame\" 2}\n{\"end\": 5}\n", ": line 3, column 10: syntax error"},
        {"unknown field",
         kHeader + "\n" +
             R"({"expect": "field", "object": "Runner", "component": "Walker", "field": "jupms", "value": 1})" +
             "\n{\"end\": 5}\n",
         ": line 2: Walker has no field \"jupms\" (it has speed, jumps, lift, taps, tapAt)"},
        {"unknown component",
         kHeader + "\n" +
             R"({"expect": "field", "object": "Runner", "component": "Walk", "field": "jumps", "value": 1})" +
             "\n{\"end\": 5}\n",
         ": line 2: no component type \"Walk\""},
        {"unknown scene",
         R"({"replay": 1, "scene": "Nowhere", "seed": 1, "dt": 0.02})"
         "\n{\"end\": 5}\n",
         "the scene 'Nowhere' is not in the scene list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = write(std::string(c.name) + ".replay", c.text);
        const RunResult r = run({"--replay", file, "--headless", "--state-hash"});
        // The file is wrong and not the command line, so the code is 1 and not 2.
        EXPECT_EQ(r.code, 1);
        // A run that started would have printed a hash, even one that quit early, so an empty hash
        // shows that none took place.
        EXPECT_TRUE(r.hash().empty()) << "the run went ahead";
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(ReplayRunTest, ScreenshotSavesTheLastHeadlessFrame) {
    const auto shot = dir.path() / "shot.png";
    const RunResult r = run({"--headless", "--frames", "3", "--screenshot", shot.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const TexturePtr image = loadTexture(shot);
    ASSERT_TRUE(image) << "the screenshot is a readable PNG";
    // The size of a headless frame when no --window is given.
    EXPECT_EQ(image->width(), 1280);
    EXPECT_EQ(image->height(), 720);

    // The parent directories do not exist and are not created, so saving fails. The frames
    // themselves ran well, but the run must still report code 1.
    const RunResult unwritable =
        run({"--headless", "--frames", "1", "--screenshot", (dir.path() / "no/such/dir/x.png").string()});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err.find("cannot write the screenshot"), std::string::npos) << unwritable.err;
}

TEST_F(ReplayRunTest, AReplayPlaysOnTheScreenItWasRecordedOnWhereItHasTouches) {
    // A recording made at a size says so, and plays back at it.
    const auto recorded = (dir.path() / "phone.replay").string();
    // Records without any replay: three idle frames are enough, since only the header matters
    // here.
    ASSERT_EQ(run({"--headless", "--window", "844x390", "--frames", "3", "--record", recorded}).code, 0);
    std::string header;
    // The header is the first line of the file, so one getline is all that is needed.
    std::getline(std::ifstream(recorded), header);
    EXPECT_NE(header.find(R"("window":"844x390")"), std::string::npos) << header;
    const auto shot = dir.path() / "phone.png";
    // No --window here: the size of the screenshot has to come from the header.
    const RunResult played = run({"--replay", recorded, "--headless", "--screenshot", shot.string()});
    ASSERT_EQ(played.code, 0) << played.err;
    const TexturePtr image = loadTexture(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 844);
    EXPECT_EQ(image->height(), 390);

    // Touches are pixels of their screen: another size would put them elsewhere.
    const std::string touch = R"({"frame": 5, "pointers": [{"kind": "down", "id": 0, "x": 100, "y": 200}]})";
    // A header without a window stands for 1280x720, so the first two rows are judged against that
    // size. CommandLineMustAgreeWithTheReplay has the other side: without touches, a different
    // size is accepted.
    const struct {
        const char* name;
        std::string header;
        std::vector<std::string> extra;
        int code;
        const char* message;
    } cases[] = {
        {"default screen, another size",
         kHeader,
         {"--window", "844x390"},
         2,
         "--window 844x390 disagrees with the replay"},
        {"default screen, the same", kHeader, {"--window", "1280x720"}, 0, "every expected outcome held"},
        {"phone screen, another size",
         R"({"replay": 2, "scene": "Track", "seed": 7, "dt": 0.016666668, "window": "844x390"})",
         {"--window", "1280x720"},
         2,
         "which has touches made on a screen of 844x390"},
        {"phone screen, the same",
         R"({"replay": 2, "scene": "Track", "seed": 7, "dt": 0.016666668, "window": "844x390"})",
         {"--window", "844x390"},
         0,
         "every expected outcome held"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the header changes between the cases. The touch and the length stay the same, so
        // the outcome depends on the two sizes alone.
        const auto file = write("touch.replay", c.header + "\n" + touch + "\n{\"end\": 10}\n");
        std::vector<std::string> args = {"--replay", file, "--headless"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE((r.err + r.out).find(c.message), std::string::npos) << r.err << r.out;
    }
}

// Using both 844x390 and 390x844 catches width and height being swapped, or a frame being turned
// to landscape.
TEST_F(ReplayRunTest, WindowSetsTheHeadlessFrameSize) {
    // A phone held in landscape, and upright: a headless frame keeps the size it is given.
    for (const auto& [width, height] : {std::pair{844, 390}, std::pair{390, 844}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        // One file per size, so the second pass cannot read the picture left by the first.
        const auto shot = dir.path() / (size + ".png");
        const RunResult r = run({"--headless", "--window", size, "--frames", "2", "--screenshot", shot.string()});
        ASSERT_EQ(r.code, 0) << r.err;
        const TexturePtr image = loadTexture(shot);
        ASSERT_TRUE(image) << "the screenshot is a readable PNG";
        EXPECT_EQ(image->width(), width);
        EXPECT_EQ(image->height(), height);
    }
}

// A headless run must take its input from the replay or the script alone; a live keyboard would
// mix its keys in and change the end state.
TEST(PlatformSystems, OnlyWindowedRunsReadLiveDevices) {
    // These variables are read when SDL and the sound library start, so they are set before any
    // engine is made.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);  // the windowed run opens a sound device: the silent one
    // Its window takes the software path: the GL drivers that an accelerated offscreen window
    // loads leak at exit, which the leak checker cannot tell from ours.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        TempDir settings;
        EngineConfig config;
        config.contentDir = TEST_FIXTURES_DIR "/platform";
        config.settingsDir = settings.path();
        // A new engine for each pass, so systems added for the headless run cannot be found in the
        // windowed one.
        Engine engine(config, withEngineTypes(registerWalker));
        RunOptions options;
        options.headless = headless;
        addPlatformSystems(engine, options);
        // findSystem returns null for a system that was not added, so the pointer is expected to
        // be set exactly when the run has a window.
        EXPECT_EQ(engine.findSystem<SdlInputSystem>() != nullptr, !headless);
    }
}
