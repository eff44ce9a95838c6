/*
 * Turns the text of a replay, one JSON document per line, into a Replay, and writes header, frame
 * and end lines in the same format. parseReplay walks the lines with one LineReader, which knows
 * the current line and collects errors, and hands header, input and expectation lines to their own
 * readers. Reading goes on past a bad line so that one pass reports many mistakes, but a single
 * error still means no Replay. Checks that need the whole file run after the last line.
 * Replay::inputAt then works out the input of any frame, and the name tables, indexed by enum
 * value, serve both reading and writing.
 */
#include "engine/platform/replay_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/content/json_file.h"
#include "engine/content/json_reader.h"

namespace engine {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Indexed by the numeric value of Key, so the order must follow the enum. A Key added without a
// name here still compiles and gets an empty name at the end of the table.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Left", "Right", "Up", "Down", "Space", "Backspace", "Escape", "Enter", "Interact"};

// The position in this table is cast to PointerEvent::Kind when reading and back when writing, so
// it must follow the enum's order.
constexpr std::array<std::string_view, 4> kPointerKinds = {"down", "move", "up", "cancel"};
// Serves the error message alone; readExpectation compares with its own literals, so a new kind
// has to be added in both places.
constexpr std::array<std::string_view, 5> kExpectationKinds = {"scene", "position", "object", "field", "setting"};

struct OpName {
    Expectation::Op op;
    std::string_view text;
};
// Searched by value in both directions, by opText and by LineReader::op, so the order of the rows
// does not matter.
constexpr std::array<OpName, 6> kOps = {{{Expectation::Op::Eq, "=="},
                                         {Expectation::Op::Ne, "!="},
                                         {Expectation::Op::Lt, "<"},
                                         {Expectation::Op::Le, "<="},
                                         {Expectation::Op::Gt, ">"},
                                         {Expectation::Op::Ge, ">="}}};
// The spellings of kOps as a plain list for error messages; keep the two in step.
constexpr std::array<std::string_view, 6> kOpNames = {"==", "!=", "<", "<=", ">", ">="};

std::string allKeyNames() {
    std::string s;
    for (auto n : kKeyNames) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

// Floats go out in their shortest decimal form ("0.016666668", not "0.01666666753590107"), which
// reads back as a double that rounds to the very same float.
double shortest(float f) {
    // The shortest form of a float takes well under 32 characters, so to_chars cannot run out of
    // room and its error code is not looked at.
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0.0;
    std::from_chars(buf, written.ptr, d);
    return d;
}

// Going through JSON also escapes quotes and line breaks inside the name, so a message stays on
// one line.
std::string inQuotes(std::string_view s) { return json(std::string(s)).dump(); }

// The lines of the file being read, each its own JSON document: errors name the line and the
// place in it ("line 4, /pointers/0/x"), and the reader remembers which line it is on.
class LineReader : public JsonReader {
public:
    using JsonReader::JsonReader;

    // Counts from 1 once nextLine() has run. Blank and comment lines count too, because
    // parseReplay calls nextLine() before it skips them, so the number matches a text editor's.
    int line = 0;

    /// Moves on to the next line of the file.
    void nextLine() {
        ++line;
        setDocument("line " + std::to_string(line));
    }
    /// An error about a whole line other than the current one (0: the end of the file).
    void errorAt(int at, std::string message) {
        // Builds the entry by hand because the reader's own place is still the last line read when
        // the closing checks of parseReplay run.
        errors().push_back({file(), at > 0 ? "line " + std::to_string(at) : "end of file", std::move(message)});
    }

    /// Refuses keys outside `allowed`; a typo must not silently drop an input or an outcome.
    bool onlyKeys(const json& obj, std::initializer_list<std::string_view> allowed, std::string_view what) {
        return refuseUnknownKeys(obj, allowed, what);
    }

    /// A whole number of at least `min` under `key`; `required` reports its absence.
    std::optional<std::uint64_t> count(const json& obj, const char* key, std::uint64_t min, bool required = true) {
        // The JSON parser marks non-negative whole numbers as unsigned, so -1, 2.5 and 3.0 are all
        // refused. A missing key and a bad value both give nullopt; a bad value is always
        // reported, a missing key only when `required` is set.
        std::optional<std::uint64_t> out;
        const bool present = member(obj, key, [&](const json& v) {
            if (v.is_number_unsigned() && v.get<std::uint64_t>() >= min) out = v.get<std::uint64_t>();
            else expected("a whole number of at least " + std::to_string(min), v);
        });
        if (!present && required) missingKey(key);
        return out;
    }

    // An empty string is refused like a value of the wrong type.
    std::optional<std::string> text(const json& obj, const char* key) {
        std::optional<std::string> out;
        required(obj, key, [&](const json& v) {
            if (v.is_string() && !v.get_ref<const std::string&>().empty()) out = v.get<std::string>();
            else expected("a name", v);
        });
        return out;
    }

    std::optional<double> number(const json& obj, const char* key) {
        std::optional<double> out;
        required(obj, key, [&](const json& v) {
            if (double x = 0.0; read(v, x)) out = x;
        });
        return out;
    }

    /// A key name or a list of them under `key`, as bits.
    std::optional<unsigned long> keys(const json& value, std::string_view key) {
        // Makes the errors below name the key they are about.
        Scope at(*this, key);
        unsigned long bits = 0;
        bool ok = true;
        // Sets the bit numbered by the key's enum value: ["Left", "Up"] gives 1 | 4 = 5. An
        // unknown name clears `ok` but does not stop the loop, so every misspelt name in the list
        // is reported.
        const auto add = [&](const json& name) {
            const auto k = name.is_string() ? keyFromName(name.get_ref<const std::string&>()) : std::nullopt;
            if (k) bits |= 1ul << static_cast<unsigned>(*k);
            else choiceMistake(name, "input key", kKeyNames);
            ok = ok && k;
        };
        if (value.is_string()) add(value);
        else if (!eachElement(value, "a key name or a list of key names (" + allKeyNames() + ")",
                              [&](std::size_t, const json& n) { add(n); }))
            return std::nullopt;
        if (!ok) return std::nullopt;
        return bits;
    }

    // Has three outcomes: a known op is returned, a wrong one is reported and gives nullopt, and a
    // missing one means == unless `isRequired`, in which case it is reported.
    std::optional<Expectation::Op> op(const json& obj, bool isRequired) {
        std::optional<Expectation::Op> out;
        const bool present = member(obj, "op", [&](const json& v) {
            if (v.is_string())
                for (const auto& o : kOps)
                    if (o.text == v.get_ref<const std::string&>()) out = o.op;
            // `out` is still empty both for a value that is not a string and for an unknown
            // spelling, so one message covers both.
            if (!out) choiceMistake(v, "op", kOpNames);
        });
        // Must come before the default below, or a misspelt op would quietly turn into ==.
        if (present) return out;
        if (isRequired) missingKey("op", "==, !=, <, <=, > or >=");
        return isRequired ? std::nullopt : std::optional(Expectation::Op::Eq);
    }
};

// Returns nullopt once a part is missing or wrong, with the error already reported.
std::optional<PointerEvent> readPointer(LineReader& in, const json& p) {
    if (!in.isObject(p, "a pointer event such as {\"kind\": \"down\", \"id\": 0, \"x\": 10, \"y\": 20}"))
        return std::nullopt;
    if (!in.onlyKeys(p, {"kind", "id", "x", "y"}, "a pointer event")) return std::nullopt;
    PointerEvent e;
    // e.kind holds some value from the start, so whether one was really read needs a flag of its
    // own.
    bool known = false;
    in.required(
        p, "kind",
        [&](const json& kind) {
            const auto it = kind.is_string() ? std::find(kPointerKinds.begin(), kPointerKinds.end(),
                                                         kind.get_ref<const std::string&>())
                                             : kPointerKinds.end();
            known = it != kPointerKinds.end();
            if (known) e.kind = static_cast<PointerEvent::Kind>(it - kPointerKinds.begin());
            else in.choiceMistake(kind, "pointer kind", kPointerKinds);
        },
        "down, move, up or cancel");
    if (!known) return std::nullopt;
    bool identified = false;
    in.required(
        p, "id", [&](const json& id) { identified = in.read(id, e.pointer); }, "a whole number; the mouse is -1");
    if (!identified) return std::nullopt;
    // Both coordinates are read before either is tested, so a line with two bad ones gets two
    // errors.
    const auto x = in.number(p, "x");
    const auto y = in.number(p, "y");
    if (!x || !y) return std::nullopt;
    e.position = {static_cast<float>(*x), static_cast<float>(*y)};
    return e;
}

// Fills `out` as it goes and reads every section even after a mistake, so on false `out` may be
// half filled and the caller has to drop it. Unknown keys are the caller's concern, since the
// allowed set depends on the format version.
bool readFrameInput(LineReader& in, const json& line, FrameInput& out) {
    bool ok = true;
    if (const auto held = line.find("held"); held != line.end()) {
        const auto bits = in.keys(*held, "held");
        ok = ok && bits;
        if (bits) out.held = *bits;
    }
    in.member(line, "axes", [&](const json& axes) {
        // The call stands to the left of && on purpose: it then runs even when `ok` is already
        // false, and `ok` is looked at only after the lambda had its chance to clear it. The
        // pointers and presses below follow the same pattern.
        ok = in.eachMember(axes, "an object of axis names and values, such as {\"Vertical\": 0.5}",
                           [&](const std::string& name, const json& v) {
                               if (!v.is_number() || !(v.get<double>() >= -1.0 && v.get<double>() <= 1.0)) {
                                   in.expected("a number from -1 to 1", v);
                                   ok = false;
                               } else if (v.get<double>() != 0.0) {
                                   // An axis at 0 is accepted but not stored, so an axis missing
                                   // from the map and one written as 0 mean the same.
                                   out.axes[name] = static_cast<float>(v.get<double>());
                               }
                           }) &&
             ok;
    });
    in.member(line, "pointers", [&](const json& pointers) {
        ok = in.eachElement(pointers, "a list of pointer events", [&](std::size_t, const json& p) {
            const auto e = readPointer(in, p);
            ok = ok && e;
            if (e) out.pointers.push_back(*e);
        }) && ok;
    });
    in.member(line, "presses", [&](const json& presses) {
        const std::string what = "a list of key names (" + allKeyNames() + ") in the order they were pressed";
        // An empty list is an error here; replayFrameLine leaves the key out when nothing was
        // pressed.
        if (presses.is_array() && presses.empty()) {
            in.expected(what, presses);
            ok = false;
            return;
        }
        ok = in.eachElement(presses, what, [&](std::size_t, const json& n) {
            const auto k = n.is_string() ? keyFromName(n.get_ref<const std::string&>()) : std::nullopt;
            if (k) out.presses.push_back(*k);
            else in.choiceMistake(n, "input key", kKeyNames);
            ok = ok && k;
        }) && ok;
    });
    return ok;
}

// The caller must have seen that "replay" is present, because operator[] on a const json needs the
// key to exist. Fields of `h` read before a failure stay set.
bool readHeader(LineReader& in, const json& line, ReplayHeader& h) {
    if (!in.onlyKeys(line, {"replay", "scene", "seed", "dt", "window"}, "the header")) return false;
    const json& version = line["replay"];
    {
        JsonReader::Scope at(in, "replay");
        if (!version.is_number_integer() || version.get<std::int64_t>() < 1) {
            in.expected("the format version, a whole number such as 1", version);
            return false;
        }
        // Compared at 64 bits, before the narrowing to int below: 4294967297 is refused as too new
        // instead of being cut down to 1.
        if (version.get<std::int64_t>() > kReplayFormatVersion) {
            in.error("format version " + version.dump() + " is newer than this game reads (" +
                     std::to_string(kReplayFormatVersion) + ")");
            return false;
        }
    }
    // Set before the other fields are checked, so that even with a bad seed or dt the frame lines
    // that follow are judged by the keys of their own version.
    h.version = version.get<int>();
    const auto scene = in.text(line, "scene");
    const auto seed = in.count(line, "seed", 0);
    const auto dt = in.number(line, "dt");
    // `dt` has a value here only if the key was there, which is what makes line["dt"] valid in the
    // message.
    if (dt && !(*dt > 0.0 && *dt <= 1.0)) {
        JsonReader::Scope at(in, "dt");
        in.expected("the seconds of a frame, above 0 and at most 1", line["dt"]);
        return false;
    }
    // An empty h.window also stands for a header without "window", so a bad size needs its own
    // flag.
    bool windowOk = true;
    in.member(line, "window", [&](const json& w) {
        h.window = w.is_string() ? parseWindowSize(w.get_ref<const std::string&>()) : std::nullopt;
        if (!h.window) {
            in.expected("the screen's size in pixels, WIDTHxHEIGHT with each side from 1 to " +
                            std::to_string(kMaxWindowSide) + " (such as \"844x390\")",
                        w);
            windowOk = false;
        }
    });
    // Whatever is missing or wrong here has been reported by now.
    if (!scene || !seed || !dt || !windowOk) return false;
    h.scene = *scene;
    h.seed = *seed;
    h.dt = static_cast<float>(*dt);
    return true;
}

// The kind comes first, because it decides which keys are allowed and the default moment of the
// test; "when" or "frame" may override that moment further down. Problems within a known kind are
// collected in `ok`, so that one line can report several.
std::optional<Expectation> readExpectation(LineReader& in, const json& line) {
    Expectation e;
    e.line = in.line;
    const json& kind = line["expect"];
    // A value that is not a string matches none of the kinds and ends in the last branch with the
    // unknown names.
    const std::string k = kind.is_string() ? kind.get<std::string>() : std::string();
    bool ok = true;
    if (k == "scene") {
        e.kind = Expectation::Kind::Scene;
        e.when = Expectation::When::AnyFrame;
        ok = in.onlyKeys(line, {"expect", "when", "frame", "name"}, "a scene expectation");
        const auto name = in.text(line, "name");
        ok = ok && name;
        if (name) e.scene = *name;
    } else if (k == "position") {
        e.kind = Expectation::Kind::Position;
        e.when = Expectation::When::AnyFrame;
        ok = in.onlyKeys(line, {"expect", "when", "frame", "object", "axis", "op", "value"}, "a position expectation");
        bool axisKnown = false;
        in.required(
            line, "axis",
            [&](const json& axis) {
                // Stored as 0 for x and 1 for y, the numbering describe() relies on.
                axisKnown = in.readChoice(axis, "axis", {{"x", 0}, {"y", 1}}, e.axis);
            },
            "x or y");
        ok = ok && axisKnown;
        const auto op = in.op(line, true);
        const auto value = in.number(line, "value");
        ok = ok && op && value;
        if (op) e.op = *op;
        if (value) e.value = line.at("value");  // as written, so messages quote the file
    } else if (k == "object") {
        e.kind = Expectation::Kind::Object;
        ok = in.onlyKeys(line, {"expect", "when", "frame", "object", "active"}, "an object expectation");
        in.member(line, "active", [&](const json& active) { ok = in.read(active, e.active) && ok; });
    } else if (k == "field") {
        e.kind = Expectation::Kind::Field;
        ok = in.onlyKeys(line, {"expect", "when", "frame", "object", "component", "field", "op", "value"},
                         "a field expectation");
        const auto component = in.text(line, "component");
        const auto field = in.text(line, "field");
        const auto op = in.op(line, false);
        ok = ok && component && field && op;
        if (component) e.component = *component;
        if (field) e.field = *field;
        if (op) e.op = *op;
        // Any JSON value will do here, null, lists and objects included, since compareJson
        // compares whole values. Only a missing key is an error.
        if (const auto value = line.find("value"); value != line.end()) {
            e.value = *value;
        } else {
            in.missingKey("value", "what the field is compared with");
            ok = false;
        }
    } else if (k == "setting") {
        e.kind = Expectation::Kind::Setting;
        ok = in.onlyKeys(line, {"expect", "when", "frame", "key", "op", "value"}, "a setting expectation");
        const auto key = in.text(line, "key");
        const auto op = in.op(line, false);
        ok = ok && key && op;
        if (key) e.key = *key;
        if (op) e.op = *op;
        // Narrower than a field's value: a boolean, null, list or object is refused.
        if (const auto value = line.find("value"); value == line.end()) {
            in.missingKey("value", "a string or a number");
            ok = false;
        } else if (!value->is_string() && !value->is_number()) {
            JsonReader::Scope at(in, "value");
            in.expected("a string or a number", *value);
            ok = false;
        } else {
            e.value = *value;
        }
    } else {
        // Gives up at once: without a known kind there is no telling which other keys belong on
        // the line.
        JsonReader::Scope at(in, "expect");
        in.choiceMistake(kind, "expectation", kExpectationKinds);
        return std::nullopt;
    }
    // Position, object and field expectations all name an object, so it is read once for the three
    // of them.
    if (e.kind != Expectation::Kind::Scene && e.kind != Expectation::Kind::Setting) {
        const auto object = in.text(line, "object");
        ok = ok && object;
        if (object) e.object = *object;
    }

    // With neither key, the moment chosen above for the kind stands.
    const auto when = line.find("when");
    const bool atFrame = line.contains("frame");
    if (when != line.end() && atFrame) {
        in.error("give either \"when\" or \"frame\", not both");
        ok = false;
    } else if (when != line.end()) {
        JsonReader::Scope at(in, "when");
        ok = in.readChoice(*when, "\"when\"", {{"any", Expectation::When::AnyFrame}, {"end", Expectation::When::End}},
                           e.when) &&
             ok;
    } else if (atFrame) {
        // Frames count from 1 in the file, so 0 is refused.
        const auto frame = in.count(line, "frame", 1);
        ok = ok && frame;
        e.when = Expectation::When::AtFrame;
        if (frame) e.frame = *frame;
    }
    if (!ok) return std::nullopt;
    return e;
}

bool numbersEqual(const json& a, const json& b) {
    if (a.is_number_float() || b.is_number_float())
        return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
    return a == b;
}

// Walks lists and objects itself instead of using ==, so that the float rounding of numbersEqual
// reaches numbers nested inside them, such as the parts of [1, 0.1].
bool jsonEqual(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return numbersEqual(a, b);
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!jsonEqual(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // With equal sizes, finding every key of `a` in `b` proves that the key sets are the same,
        // so `b` needs no second pass.
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a.items()) {
            const auto other = b.find(key);
            if (other == b.end() || !jsonEqual(value, *other)) return false;
        }
        return true;
    }
    // Strings, booleans, null and values of differing types end here; a number never equals a
    // string or a boolean.
    return a == b;
}

}  // namespace

// ---- names ----------------------------------------------------------------------------------

std::string_view keyName(Key key) {
    // A value outside the table, such as Key::Count, gives "?" instead of reading past its end.
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("?");
}

// The match is exact, capitals included: "left" is not found.
std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view opText(Expectation::Op op) {
    for (const auto& o : kOps)
        if (o.op == op) return o.text;
    return "?";
}

bool compareJson(const json& actual, Expectation::Op op, const json& expected) {
    using Op = Expectation::Op;
    // Equality works for any JSON values, and values of differing types count as unequal, so !=
    // holds for them.
    if (op == Op::Eq) return jsonEqual(actual, expected);
    if (op == Op::Ne) return !jsonEqual(actual, expected);
    // The ordering ops need two numbers: with a string on either side, both < and >= are false.
    if (!actual.is_number() || !expected.is_number()) return false;
    bool less, equal;
    // Rounds to float just as numbersEqual does, so that <= and == agree: a float 0.1 against a
    // written 0.1 gives < false and <= true.
    if (actual.is_number_float() || expected.is_number_float()) {
        const float a = static_cast<float>(actual.get<double>()), b = static_cast<float>(expected.get<double>());
        less = a < b;
        equal = a == b;
    } else {
        less = actual < expected;
        equal = actual == expected;
    }
    // Eq and Ne have returned above, so the default can only be Ge.
    switch (op) {
        case Op::Lt: return less;
        case Op::Le: return less || equal;
        case Op::Gt: return !less && !equal;
        default: return !less;  // Ge
    }
}

// Gives the text after "expected", for example "Ball" x >= 3.5 at some frame, with the object's
// name in quotes and the value as JSON.
std::string Expectation::describe() const {
    std::string s;
    switch (kind) {
        case Kind::Scene: s = "scene " + inQuotes(scene) + (when == When::AnyFrame ? " loaded" : " active"); break;
        case Kind::Position:
            s = inQuotes(object) + (axis == 0 ? " x " : " y ") + std::string(opText(op)) + " " + value.dump();
            break;
        case Kind::Object: s = inQuotes(object) + (active ? " exists and is active" : " exists and is inactive"); break;
        case Kind::Field:
            s = inQuotes(object) + " " + component + "." + field + " " + std::string(opText(op)) + " " + value.dump();
            break;
        case Kind::Setting: s = "setting " + inQuotes(key) + " " + std::string(opText(op)) + " " + value.dump(); break;
    }
    switch (when) {
        // A scene's text already says "loaded" for this case, so it takes no suffix.
        case When::AnyFrame: return kind == Kind::Scene ? s : s + " at some frame";
        case When::End: return s + " at the end";
        case When::AtFrame: return s + " after frame " + std::to_string(frame);
    }
    return s;
}

// ---- reading --------------------------------------------------------------------------------

FrameInput Replay::inputAt(std::uint64_t frame) const {
    FrameInput out;
    // Finds the first keyframe after `frame`; the one before it is in force. This binary search
    // needs the keyframes in increasing frame order, which parseReplay enforces. With keyframes at
    // 10 and 20, frame 15 finds 20 and steps back to 10, while frame 9 finds 10, the first, and so
    // has no keyframe.
    const auto next = std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                                       [](std::uint64_t f, const Keyframe& k) { return f < k.frame; });
    if (next != keyframes.begin()) {
        const Keyframe& k = *std::prev(next);
        // Held keys and axes last until the next keyframe, which replaces them as a whole.
        out.held = k.input.held;
        out.axes = k.input.axes;
        // Pointer events and presses happen once, so they count on the keyframe's own frame and
        // are not repeated on the frames after it.
        if (k.frame == frame) {
            out.pointers = k.input.pointers;
            out.presses = k.input.presses;
        }
    }
    // Holds add keys to those of the keyframe and cannot release any. A hold from 5 for 3 frames
    // covers 5, 6 and 7. Testing frame >= from first keeps the unsigned subtraction from wrapping,
    // and subtracting avoids a from + frames that could overflow.
    for (const Hold& h : holds)
        if (frame >= h.from && frame - h.from < h.frames) out.held |= h.keys;
    return out;
}

std::optional<Replay> parseReplay(std::string_view text, const std::string& file, ContentErrors& errors) {
    Replay r;
    r.file = file;
    LineReader in(file, errors);
    // The caller's list may already hold errors from elsewhere; only growth past this size counts
    // against this replay.
    const std::size_t errorsBefore = errors.size();
    bool haveHeader = false;
    // Doubles as a flag: 0 means that no end line has been read, as line numbers start at 1.
    int endAt = 0;                                           // line of the end line
    std::vector<std::pair<std::uint64_t, int>> framesNamed;  // (frame, line): must lie within the run
    std::vector<std::pair<std::size_t, int>> pressesAt;      // (keyframe, line) of the lines with presses

    std::size_t pos = 0;
    while (pos < text.size()) {
        // A last line without a line break gives npos, which min() cuts to the size of the text;
        // `pos` then lands past the end and the loop stops.
        const std::size_t eol = std::min(text.find('\n', pos), text.size());
        const std::string_view whole = text.substr(pos, eol - pos);
        pos = eol + 1;
        in.nextLine();
        // Counting '\r' as a blank lets empty lines of a file with Windows line ends be skipped
        // too.
        const auto first = whole.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        if (whole.substr(first).starts_with("//")) continue;

        json line;
        // parseJson sees a single line of text, so firstLine tells it where that line stands in
        // the file.
        if (!parseJson(whole, file, line, errors,
                       {.comments = false, .firstLine = static_cast<std::size_t>(in.line)})) {
            haveHeader = true;  // a broken first line must not make every later line an error too
            continue;
        }
        if (!line.is_object()) {
            in.expected("one JSON object on each line", line);
            haveHeader = true;
            continue;
        }
        if (endAt) {
            in.error("nothing may follow the end line (line " + std::to_string(endAt) + ")");
            continue;
        }
        if (!haveHeader) {
            // Set whether or not this line proves to be a good header, so a missing header is
            // reported once and not for each line after it.
            haveHeader = true;
            if (!line.contains("replay")) {
                in.error(
                    "the first line must be the header, such as {\"replay\": 1, \"scene\": \"0\", \"seed\": 1, "
                    "\"dt\": 0.016666668}");
                continue;
            }
            // The result can be ignored, because a failure has added to `errors` and that decides
            // the outcome at the end.
            readHeader(in, line, r.header);
            continue;
        }

        // The order of these tests matters. Tap and expect lines may carry "frame" as well, so the
        // plain frame line is tested for last. A line mixing two kinds goes to the first match,
        // whose key check then refuses the other's key.
        if (line.contains("replay")) {
            in.error("the header may only be the first line");
        } else if (line.contains("end")) {
            if (!in.onlyKeys(line, {"end"}, "the end line")) continue;
            if (const auto n = in.count(line, "end", 0)) r.frames = *n;
            endAt = in.line;
        } else if (line.contains("expect")) {
            if (auto e = readExpectation(in, line)) {
                if (e->when == Expectation::When::AtFrame) framesNamed.emplace_back(e->frame, in.line);
                r.expectations.push_back(std::move(*e));
            }
        } else if (line.contains("hold") || line.contains("tap")) {
            // A tap is stored as a hold of one frame: {"tap": "Space", "frame": 5} becomes from 5
            // for 1 frame.
            const bool tap = line.contains("tap");
            const bool keysOk = tap ? in.onlyKeys(line, {"tap", "frame"}, "a tap line")
                                    : in.onlyKeys(line, {"hold", "from", "frames"}, "a hold line");
            const auto keys = in.keys(line[tap ? "tap" : "hold"], tap ? "tap" : "hold");
            const auto from = in.count(line, tap ? "frame" : "from", 1);
            const auto frames = tap ? std::optional<std::uint64_t>(1) : in.count(line, "frames", 1);
            // Tested only after all the parts were read, so that each bad one has been reported.
            if (!keysOk || !keys || !from || !frames) continue;
            r.holds.push_back({*from, *frames, *keys});
            // Records the last frame covered, 7 for a hold from 5 for 3 frames, as that is the one
            // that may lie past the end.
            framesNamed.emplace_back(*from + *frames - 1, in.line);
        } else if (line.contains("frame")) {
            // The order of a frame's presses came with version 2.
            const bool keysOk =
                r.header.version >= 2
                    ? in.onlyKeys(line, {"frame", "held", "axes", "pointers", "presses"}, "a frame line")
                    : in.onlyKeys(line, {"frame", "held", "axes", "pointers"}, "a frame line");
            if (!keysOk) continue;
            const auto frame = in.count(line, "frame", 1);
            Replay::Keyframe k;
            // The input is read first so that its mistakes are reported even if the frame number
            // is bad.
            if (!readFrameInput(in, line, k.input) || !frame) continue;
            // Repeated frames are refused as well as earlier ones; inputAt depends on this order.
            if (!r.keyframes.empty() && *frame <= r.keyframes.back().frame) {
                in.error("frame " + std::to_string(*frame) + " comes after frame " +
                         std::to_string(r.keyframes.back().frame) + "; frame lines go in increasing frame order");
                continue;
            }
            k.frame = *frame;
            // The size before push_back is the index this keyframe is about to get. An index stays
            // valid while the vector grows, where a pointer would not.
            if (!k.input.presses.empty()) pressesAt.emplace_back(r.keyframes.size(), in.line);
            r.keyframes.push_back(std::move(k));
            framesNamed.emplace_back(*frame, in.line);
        } else {
            in.error("expected a frame, hold, tap, expect or end line, found " + line.dump());
        }
    }

    if (!haveHeader) {
        in.errorAt(0,
                   "the file is empty; a replay starts with a header line such as {\"replay\": 1, \"scene\": "
                   "\"0\", \"seed\": 1, \"dt\": 0.016666668}");
    } else if (!endAt) {
        in.errorAt(0,
                   "no end line such as {\"end\": 600} giving the length of the run (a recording that was cut "
                   "short needs one added)");
    } else {
        // Needs the end line, which sets r.frames and comes after the lines that name frames, so
        // this cannot be checked while reading them.
        for (const auto& [frame, at] : framesNamed)
            if (frame > r.frames)
                in.errorAt(at, "frame " + std::to_string(frame) + " is past the end of the run (" +
                                   std::to_string(r.frames) + " frames, line " + std::to_string(endAt) + ")");
        // A press of a key the frame does not hold would be a press the game never saw.
        for (const auto& [index, at] : pressesAt) {
            const Replay::Keyframe& k = r.keyframes[index];
            // Asks inputAt rather than the keyframe alone, since the key may be held by a hold or
            // tap line, and that line may come later in the file than the frame line.
            const unsigned long held = r.inputAt(k.frame).held;
            for (Key key : k.input.presses)
                if (!(held & (1ul << static_cast<unsigned>(key)))) {
                    in.errorAt(at, "\"presses\" names " + std::string(keyName(key)) + ", which frame " +
                                       std::to_string(k.frame) + " does not hold (by \"held\" or a hold or tap line)");
                    // One error per line is enough, however many presses lack their key.
                    break;
                }
        }
    }
    if (errors.size() != errorsBefore) return std::nullopt;
    return r;
}

std::optional<Replay> readReplay(const std::filesystem::path& path, ContentErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path.string(), "", "cannot open the replay file"});
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file puts `text` in a failed state but leaves its string empty, which parseReplay
    // then reports as an empty file.
    text << in.rdbuf();
    return parseReplay(text.str(), path.string(), errors);
}

// ---- writing --------------------------------------------------------------------------------

std::string replayHeaderLine(const ReplayHeader& h) {
    // ordered_json keeps the keys in the order they are added, so the line opens with "replay";
    // plain json would sort them by name.
    ordered_json j;
    j["replay"] = h.version;
    j["scene"] = h.scene;
    j["seed"] = h.seed;
    j["dt"] = shortest(h.dt);
    if (h.window) j["window"] = windowSizeText(*h.window);
    return j.dump();
}

// Parts without content are left out, so an idle frame 12 becomes {"frame":12}. Such a line still
// has a meaning when read back: as a new keyframe it releases the held keys and axes of the one
// before.
std::string replayFrameLine(std::uint64_t frame, const FrameInput& input) {
    ordered_json j;
    j["frame"] = frame;
    if (input.held) {
        ordered_json held = ordered_json::array();
        // Names come out in table order, and bits beyond the last known key are not written.
        for (std::size_t i = 0; i < kKeyNames.size(); ++i)
            if (input.held & (1ul << i)) held.push_back(kKeyNames[i]);
        j["held"] = std::move(held);
    }
    if (!input.axes.empty()) {
        ordered_json axes = ordered_json::object();
        for (const auto& [name, v] : input.axes) axes[name] = shortest(v);
        j["axes"] = std::move(axes);
    }
    if (!input.pointers.empty()) {
        ordered_json pointers = ordered_json::array();
        for (const auto& e : input.pointers) {
            ordered_json p;
            p["kind"] = kPointerKinds[static_cast<std::size_t>(e.kind)];
            p["id"] = e.pointer;
            p["x"] = shortest(e.position.x);
            p["y"] = shortest(e.position.y);
            pointers.push_back(std::move(p));
        }
        j["pointers"] = std::move(pointers);
    }
    // The order of the presses is kept as it is. parseReplay accepts this key only under a header
    // of version 2 or later, so the header written with it has to say so.
    if (!input.presses.empty()) {
        ordered_json presses = ordered_json::array();
        for (Key k : input.presses) presses.push_back(keyName(k));
        j["presses"] = std::move(presses);
    }
    return j.dump();
}

// The inner braces form a pair starting with a string, which the JSON library takes as an object
// member, giving {"end":600} rather than a list.
std::string replayEndLine(std::uint64_t frames) { return ordered_json{{"end", frames}}.dump(); }

}  // namespace engine
