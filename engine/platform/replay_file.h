#pragma once
// Input replays: a text file of JSON lines that says what the player pressed in each frame of a
// run, with the run's seed, start scene and frame delta, so that a headless run can play it back
// and end in exactly the same state. Recorded by InputRecorder, played by ReplayPlayer, or written
// by hand for tests:
//
//     {"replay": 1, "scene": "0", "seed": 7, "dt": 0.016666668}   the header, always the first line
//     // comment lines and blank lines are skipped
//     {"frame": 30, "held": ["Right"], "axes": {"Vertical": 0.5}}  the input from frame 30 on
//     {"frame": 31, "held": ["Right"], "pointers": [{"kind": "down", "id": 0, "x": 640, "y": 360}]}
//     {"hold": "Right", "from": 1, "frames": 120}                 Right held in frames 1..120
//     {"tap": ["Space"], "frame": 200}                            Space held in frame 200 only
//     {"expect": "scene", "name": "0"}                            an outcome the run must show
//     {"end": 600}                                                the run lasts 600 frames; the last line
//
// Each line is one JSON object on one line. Frames count from 1 (Time::frameCount()). A frame
// line states the held keys and the non-zero axes from its frame until the next frame line
// (nothing is held before the first one); its pointer events happen in its own frame only. Frame
// lines come in increasing frame order. Hold and tap lines add their keys on top, in any order.
// A recorder writes a frame line only when the input changed (or has pointer events or presses),
// so two recordings of the same play diff line by line.
//
// Held keys are what the game saw in the frame: a key tapped between two frames was held for
// one frame, and a tap line (or a hold of one frame) gives exactly that. The keys newly held in a
// frame are its presses, taken in key order (Left, Right, Up, Down, Space, Backspace, Escape,
// Enter, Interact). Version 2 adds a frame line's "presses" for a frame whose presses were not just that:
//
//     {"frame": 40, "held": ["Down", "Enter"], "presses": ["Enter", "Down"]}   Enter went down first
//     {"frame": 41, "held": ["Down"], "presses": ["Down", "Down"]}             Down tapped twice more
//
// It lists every key pressed in that frame in the order it was pressed, a key once per press,
// each held in that frame (by "held" or a hold or tap line); a held key listed was let go and
// pressed again within the frame. It happens in its own frame only, as pointer events do. The
// recorder writes it where the order or the number of presses differs from the key order, and
// writes version 2 headers; version 1 files read as before (a frame line of version 1 has no
// "presses").
//
// A header may name the screen the run was recorded on, "window": "844x390" (as --window has it;
// the default 1280x720 without), so that pointer events, which are that screen's pixels, land on
// the same buttons when the replay plays.
//
// Expectations ("expect"): "scene" (name), "position" (object, axis x|y, op, value), "object"
// (object, optional active: true|false), "field" (object, component, field, op default "==",
// value, compared with the field's encoded value) and "setting" (key, op default "==", value: a
// string compares with the settings store's string under the key, a number with its int). Each
// holds "when": "any" (at some frame; the default of scene and position), "end" (after the last
// frame; the default of object, field and setting), or at "frame": N (right after frame N). Ops:
// == != < <= > >=.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/core/input.h"
#include "engine/platform/command_line.h"

namespace engine {

/// The newest format version this build reads and the one it writes.
inline constexpr int kReplayFormatVersion = 2;

/// The name of a key in replay files ("Left", "Space", ...).
std::string_view keyName(Key key);
/// The key of that name, or nothing.
std::optional<Key> keyFromName(std::string_view name);

/// The input of one frame as the platform left it for the game.
struct FrameInput {
    unsigned long held = 0;                          ///< Bit i set: Key i is held (Input::heldBits).
    std::map<std::string, float, std::less<>> axes;  ///< The named axes that are not 0.
    std::vector<PointerEvent> pointers;              ///< This frame's pointer events, in order.
    /// This frame's key presses in order (Input::keyPresses) where they are not simply the keys
    /// newly held, in key order; empty otherwise.
    std::vector<Key> presses;
    bool operator==(const FrameInput&) const = default;
};

/// What a run starts from.
struct ReplayHeader {
    int version = kReplayFormatVersion;
    std::string scene;        ///< The scene loaded before the first frame.
    std::uint64_t seed = 1;   ///< Seed of the random source.
    float dt = 1.0f / 60.0f;  ///< Real seconds of every frame.
    /// The screen the run was recorded on ("window": "844x390"); none: kDefaultWindow.
    std::optional<WindowSize> window;
};

/// An outcome a replay file expects of its run.
struct Expectation {
    enum class Kind { Scene, Position, Object, Field, Setting };
    enum class When { AnyFrame, End, AtFrame };
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

    Kind kind = Kind::Scene;
    When when = When::End;
    std::uint64_t frame = 0;  ///< For When::AtFrame.
    int line = 0;             ///< Line of the file, for messages.
    std::string scene;        ///< Scene: its name.
    std::string object;       ///< Position, Object, Field: the object's path ("Canvas/Stats").
    int axis = 0;             ///< Position: 0 for x, 1 for y (world position).
    bool active = true;       ///< Object: active in the hierarchy (true) or present but inactive.
    std::string component;    ///< Field: the registered component type.
    std::string field;        ///< Field: the field's content name.
    std::string key;          ///< Setting: the settings store's key.
    Op op = Op::Eq;
    nlohmann::json value;  ///< Position: a number; Field: any JSON value; Setting: a string or a number.

    /// The outcome in words: `"Runner" x >= 12 at some frame`.
    std::string describe() const;
};

/// The text of an operator, "==" ... ">=".
std::string_view opText(Expectation::Op op);
/// True when `actual op expected` holds. Numbers compare as numbers (as floats when either is
/// one, so a float field equals the decimal written for it); lists and objects element by
/// element; anything else by JSON equality. Ordering ops need numbers and are false otherwise.
bool compareJson(const nlohmann::json& actual, Expectation::Op op, const nlohmann::json& expected);

/// A parsed replay file.
struct Replay {
    /// The input from `frame` on, until the next keyframe.
    struct Keyframe {
        std::uint64_t frame = 0;
        FrameInput input;
    };
    /// Keys held in frames [from, from + frames).
    struct Hold {
        std::uint64_t from = 0;
        std::uint64_t frames = 0;
        unsigned long keys = 0;
    };

    std::string file;  ///< As given to the reader, for messages.
    ReplayHeader header;
    std::uint64_t frames = 0;         ///< How many frames the run lasts.
    std::vector<Keyframe> keyframes;  ///< In increasing frame order.
    std::vector<Hold> holds;
    std::vector<Expectation> expectations;

    /// The input of `frame` (from 1): the last keyframe's held keys and axes joined by every
    /// hold covering the frame, and the pointer events and presses of a keyframe at exactly this
    /// frame.
    FrameInput inputAt(std::uint64_t frame) const;
};

/// Parses replay text; every mistake is appended to `errors` naming `file` and the line, and
/// then nothing is returned.
std::optional<Replay> parseReplay(std::string_view text, const std::string& file, ContentErrors& errors);
/// Reads and parses a replay file.
std::optional<Replay> readReplay(const std::filesystem::path& path, ContentErrors& errors);

// The lines a recorder writes, each without its newline.
std::string replayHeaderLine(const ReplayHeader& header);
std::string replayFrameLine(std::uint64_t frame, const FrameInput& input);
std::string replayEndLine(std::uint64_t frames);

}  // namespace engine
