#include "engine/platform/replay_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Left", "Right", "Up", "Down", "Space", "Backspace", "Escape", "Enter"};

constexpr std::array<std::string_view, 4> kPointerKinds = {"down", "move", "up", "cancel"};

struct OpName {
    Expectation::Op op;
    std::string_view text;
};
constexpr std::array<OpName, 6> kOps = {{{Expectation::Op::Eq, "=="},
                                         {Expectation::Op::Ne, "!="},
                                         {Expectation::Op::Lt, "<"},
                                         {Expectation::Op::Le, "<="},
                                         {Expectation::Op::Gt, ">"},
                                         {Expectation::Op::Ge, ">="}}};

std::string allKeyNames() {
    std::string s;
    for (auto n : kKeyNames) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

// Floats go out in their shortest decimal form ("0.016666668", not "0.01666666753590107"), which
// reads back as a double that rounds to the very same float.
double shortest(float f) {
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0.0;
    std::from_chars(buf, written.ptr, d);
    return d;
}

std::string inQuotes(std::string_view s) { return json(std::string(s)).dump(); }

// One line of the file being read: where errors go and what it has already seen.
class LineReader {
public:
    LineReader(const std::string& file, ContentErrors& errors) : file_(file), errors_(errors) {}

    int line = 0;

    void error(std::string message) { errorAt(line, std::move(message)); }
    void errorAt(int at, std::string message) {
        errors_.push_back({file_, at > 0 ? "line " + std::to_string(at) : "end of file", std::move(message)});
    }

    /// Refuses keys outside `allowed`; a typo must not silently drop an input or an outcome.
    bool onlyKeys(const json& obj, std::initializer_list<std::string_view> allowed, std::string_view what) {
        bool ok = true;
        for (const auto& [key, value] : obj.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
            std::string list;
            for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            error("unknown key " + inQuotes(key) + " in " + std::string(what) + " (it may have " + list + ")");
            ok = false;
        }
        return ok;
    }

    /// A whole number of at least `min` under `key`; `required` reports its absence.
    std::optional<std::uint64_t> count(const json& obj, const char* key, std::uint64_t min, bool required = true) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) error(std::string("needs ") + inQuotes(key));
            return std::nullopt;
        }
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() < min) {
            error(inQuotes(key) + " must be a whole number of at least " + std::to_string(min) + ", not " + it->dump());
            return std::nullopt;
        }
        return it->get<std::uint64_t>();
    }

    std::optional<std::string> text(const json& obj, const char* key) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            error(std::string("needs ") + inQuotes(key));
            return std::nullopt;
        }
        if (!it->is_string() || it->get<std::string>().empty()) {
            error(inQuotes(key) + " must be a name, not " + it->dump());
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    std::optional<double> number(const json& obj, const char* key) {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            error(std::string("needs ") + inQuotes(key));
            return std::nullopt;
        }
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            error(inQuotes(key) + " must be a number, not " + it->dump());
            return std::nullopt;
        }
        return it->get<double>();
    }

    /// A key name or a list of them, as bits.
    std::optional<unsigned long> keys(const json& value, std::string_view key) {
        const auto bad = [&] {
            error(inQuotes(key) + " must be a key name or a list of key names (" + allKeyNames() + "), not " +
                  value.dump());
            return std::nullopt;
        };
        std::vector<json> names;
        if (value.is_string()) names.push_back(value);
        else if (value.is_array()) names.assign(value.begin(), value.end());
        else return bad();
        unsigned long bits = 0;
        for (const auto& n : names) {
            const auto k = n.is_string() ? keyFromName(n.get<std::string>()) : std::nullopt;
            if (!k) return bad();
            bits |= 1ul << static_cast<unsigned>(*k);
        }
        return bits;
    }

    std::optional<Expectation::Op> op(const json& obj, bool required) {
        const auto it = obj.find("op");
        if (it == obj.end()) {
            if (required) error("needs \"op\" (==, !=, <, <=, > or >=)");
            return required ? std::nullopt : std::optional(Expectation::Op::Eq);
        }
        if (it->is_string())
            for (const auto& o : kOps)
                if (o.text == it->get<std::string>()) return o.op;
        error("\"op\" must be one of ==, !=, <, <=, > or >=, not " + it->dump());
        return std::nullopt;
    }

private:
    const std::string& file_;
    ContentErrors& errors_;
};

std::optional<PointerEvent> readPointer(LineReader& in, const json& p) {
    if (!p.is_object()) {
        in.error("a pointer event must be an object such as {\"kind\": \"down\", \"id\": 0, \"x\": 10, \"y\": 20}, not " +
                 p.dump());
        return std::nullopt;
    }
    if (!in.onlyKeys(p, {"kind", "id", "x", "y"}, "a pointer event")) return std::nullopt;
    PointerEvent e;
    const auto kind = p.find("kind");
    const auto known = kind != p.end() && kind->is_string()
                           ? std::find(kPointerKinds.begin(), kPointerKinds.end(), kind->get<std::string>())
                           : kPointerKinds.end();
    if (known == kPointerKinds.end()) {
        in.error("a pointer event's \"kind\" must be down, move, up or cancel, not " +
                 (kind == p.end() ? std::string("missing") : kind->dump()));
        return std::nullopt;
    }
    e.kind = static_cast<PointerEvent::Kind>(known - kPointerKinds.begin());
    const auto id = p.find("id");
    if (id == p.end() || !id->is_number_integer() || id->get<std::int64_t>() < INT_MIN ||
        id->get<std::int64_t>() > INT_MAX) {
        in.error("a pointer event needs a whole-number \"id\" (the mouse is -1)");
        return std::nullopt;
    }
    e.pointer = id->get<int>();
    const auto x = in.number(p, "x");
    const auto y = in.number(p, "y");
    if (!x || !y) return std::nullopt;
    e.position = {static_cast<float>(*x), static_cast<float>(*y)};
    return e;
}

bool readFrameInput(LineReader& in, const json& line, FrameInput& out) {
    bool ok = true;
    if (const auto held = line.find("held"); held != line.end()) {
        const auto bits = in.keys(*held, "held");
        ok = ok && bits;
        if (bits) out.held = *bits;
    }
    if (const auto axes = line.find("axes"); axes != line.end()) {
        if (!axes->is_object()) {
            in.error("\"axes\" must be an object of axis names and values, such as {\"Vertical\": 0.5}");
            ok = false;
        } else {
            for (const auto& [name, v] : axes->items()) {
                if (!v.is_number() || !(v.get<double>() >= -1.0 && v.get<double>() <= 1.0)) {
                    in.error("axis " + inQuotes(name) + " must be a number from -1 to 1, not " + v.dump());
                    ok = false;
                } else if (v.get<double>() != 0.0) {
                    out.axes[name] = static_cast<float>(v.get<double>());
                }
            }
        }
    }
    if (const auto pointers = line.find("pointers"); pointers != line.end()) {
        if (!pointers->is_array()) {
            in.error("\"pointers\" must be a list of pointer events");
            ok = false;
        } else {
            for (const auto& p : *pointers) {
                const auto e = readPointer(in, p);
                ok = ok && e;
                if (e) out.pointers.push_back(*e);
            }
        }
    }
    if (const auto presses = line.find("presses"); presses != line.end()) {
        bool good = presses->is_array() && !presses->empty();
        for (std::size_t i = 0; good && i < presses->size(); ++i) {
            const json& n = (*presses)[i];
            const auto k = n.is_string() ? keyFromName(n.get<std::string>()) : std::nullopt;
            if (k) out.presses.push_back(*k);
            good = k.has_value();
        }
        if (!good) {
            in.error("\"presses\" must be a list of key names (" + allKeyNames() +
                     ") in the order they were pressed, not " + presses->dump());
            ok = false;
        }
    }
    return ok;
}

bool readHeader(LineReader& in, const json& line, ReplayHeader& h) {
    if (!in.onlyKeys(line, {"replay", "scene", "seed", "dt"}, "the header")) return false;
    const json& version = line["replay"];
    if (!version.is_number_integer() || version.get<std::int64_t>() < 1) {
        in.error("\"replay\" is the format version, a whole number such as 1, not " + version.dump());
        return false;
    }
    if (version.get<std::int64_t>() > kReplayFormatVersion) {
        in.error("format version " + version.dump() + " is newer than this game reads (" +
                 std::to_string(kReplayFormatVersion) + ")");
        return false;
    }
    h.version = version.get<int>();
    const auto scene = in.text(line, "scene");
    const auto seed = in.count(line, "seed", 0);
    const auto dt = in.number(line, "dt");
    if (dt && !(*dt > 0.0 && *dt <= 1.0)) {
        in.error("\"dt\" is the seconds of a frame, above 0 and at most 1, not " + line["dt"].dump());
        return false;
    }
    if (!scene || !seed || !dt) return false;
    h.scene = *scene;
    h.seed = *seed;
    h.dt = static_cast<float>(*dt);
    return true;
}

std::optional<Expectation> readExpectation(LineReader& in, const json& line) {
    Expectation e;
    e.line = in.line;
    const json& kind = line["expect"];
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
        const auto axis = line.find("axis");
        if (axis == line.end() || (*axis != "x" && *axis != "y")) {
            in.error("a position expectation needs \"axis\": \"x\" or \"y\"");
            ok = false;
        } else {
            e.axis = *axis == "x" ? 0 : 1;
        }
        const auto op = in.op(line, true);
        const auto value = in.number(line, "value");
        ok = ok && op && value;
        if (op) e.op = *op;
        if (value) e.value = line.at("value");  // as written, so messages quote the file
    } else if (k == "object") {
        e.kind = Expectation::Kind::Object;
        ok = in.onlyKeys(line, {"expect", "when", "frame", "object", "active"}, "an object expectation");
        if (const auto active = line.find("active"); active != line.end()) {
            if (!active->is_boolean()) {
                in.error("\"active\" must be true or false, not " + active->dump());
                ok = false;
            } else {
                e.active = active->get<bool>();
            }
        }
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
        if (const auto value = line.find("value"); value != line.end()) {
            e.value = *value;
        } else {
            in.error("needs \"value\", what the field is compared with");
            ok = false;
        }
    } else {
        in.error("\"expect\" must be scene, position, object or field, not " + kind.dump());
        return std::nullopt;
    }
    if (e.kind != Expectation::Kind::Scene) {
        const auto object = in.text(line, "object");
        ok = ok && object;
        if (object) e.object = *object;
    }

    const auto when = line.find("when");
    const bool atFrame = line.contains("frame");
    if (when != line.end() && atFrame) {
        in.error("give either \"when\" or \"frame\", not both");
        ok = false;
    } else if (when != line.end()) {
        if (*when == "any") e.when = Expectation::When::AnyFrame;
        else if (*when == "end") e.when = Expectation::When::End;
        else {
            in.error("\"when\" must be \"any\" or \"end\" (or give \"frame\": N), not " + when->dump());
            ok = false;
        }
    } else if (atFrame) {
        const auto frame = in.count(line, "frame", 1);
        ok = ok && frame;
        e.when = Expectation::When::AtFrame;
        if (frame) e.frame = *frame;
    }
    if (!ok) return std::nullopt;
    return e;
}

// nlohmann's message starts with its own exception id; keep the reason only.
std::string parseReason(const json::parse_error& e) {
    std::string what = e.what();
    if (auto pos = what.find(": syntax error"); pos != std::string::npos) return what.substr(pos + 2);
    if (auto pos = what.rfind(": "); pos != std::string::npos) return what.substr(pos + 2);
    return what;
}

bool numbersEqual(const json& a, const json& b) {
    if (a.is_number_float() || b.is_number_float())
        return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
    return a == b;
}

bool jsonEqual(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return numbersEqual(a, b);
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!jsonEqual(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a.items()) {
            const auto other = b.find(key);
            if (other == b.end() || !jsonEqual(value, *other)) return false;
        }
        return true;
    }
    return a == b;
}

}  // namespace

// ---- names ----------------------------------------------------------------------------------

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("?");
}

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
    if (op == Op::Eq) return jsonEqual(actual, expected);
    if (op == Op::Ne) return !jsonEqual(actual, expected);
    if (!actual.is_number() || !expected.is_number()) return false;
    bool less, equal;
    if (actual.is_number_float() || expected.is_number_float()) {
        const float a = static_cast<float>(actual.get<double>()), b = static_cast<float>(expected.get<double>());
        less = a < b;
        equal = a == b;
    } else {
        less = actual < expected;
        equal = actual == expected;
    }
    switch (op) {
        case Op::Lt: return less;
        case Op::Le: return less || equal;
        case Op::Gt: return !less && !equal;
        default: return !less;  // Ge
    }
}

std::string Expectation::describe() const {
    std::string s;
    switch (kind) {
        case Kind::Scene:
            s = "scene " + inQuotes(scene) + (when == When::AnyFrame ? " loaded" : " active");
            break;
        case Kind::Position:
            s = inQuotes(object) + (axis == 0 ? " x " : " y ") + std::string(opText(op)) + " " + value.dump();
            break;
        case Kind::Object:
            s = inQuotes(object) + (active ? " exists and is active" : " exists and is inactive");
            break;
        case Kind::Field:
            s = inQuotes(object) + " " + component + "." + field + " " + std::string(opText(op)) + " " + value.dump();
            break;
    }
    switch (when) {
        case When::AnyFrame: return kind == Kind::Scene ? s : s + " at some frame";
        case When::End: return s + " at the end";
        case When::AtFrame: return s + " after frame " + std::to_string(frame);
    }
    return s;
}

// ---- reading --------------------------------------------------------------------------------

FrameInput Replay::inputAt(std::uint64_t frame) const {
    FrameInput out;
    const auto next = std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                                       [](std::uint64_t f, const Keyframe& k) { return f < k.frame; });
    if (next != keyframes.begin()) {
        const Keyframe& k = *std::prev(next);
        out.held = k.input.held;
        out.axes = k.input.axes;
        if (k.frame == frame) {
            out.pointers = k.input.pointers;
            out.presses = k.input.presses;
        }
    }
    for (const Hold& h : holds)
        if (frame >= h.from && frame - h.from < h.frames) out.held |= h.keys;
    return out;
}

std::optional<Replay> parseReplay(std::string_view text, const std::string& file, ContentErrors& errors) {
    Replay r;
    r.file = file;
    LineReader in(file, errors);
    const std::size_t errorsBefore = errors.size();
    bool haveHeader = false;
    int endAt = 0;  // line of the end line
    std::vector<std::pair<std::uint64_t, int>> framesNamed;  // (frame, line): must lie within the run
    std::vector<std::pair<std::size_t, int>> pressesAt;      // (keyframe, line) of the lines with presses

    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t eol = std::min(text.find('\n', pos), text.size());
        std::string_view raw = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++in.line;
        const auto first = raw.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        raw = raw.substr(first, raw.find_last_not_of(" \t\r") - first + 1);
        if (raw.starts_with("//")) continue;

        json line;
        try {
            line = json::parse(raw);
        } catch (const json::parse_error& e) {
            in.error("not valid JSON at column " + std::to_string(first + (e.byte > 0 ? e.byte : 1)) + ": " +
                     parseReason(e));
            haveHeader = true;  // a broken first line must not make every later line an error too
            continue;
        }
        if (!line.is_object()) {
            in.error("each line must be one JSON object, not " + line.dump());
            haveHeader = true;
            continue;
        }
        if (endAt) {
            in.error("nothing may follow the end line (line " + std::to_string(endAt) + ")");
            continue;
        }
        if (!haveHeader) {
            haveHeader = true;
            if (!line.contains("replay")) {
                in.error("the first line must be the header, such as {\"replay\": 1, \"scene\": \"0\", \"seed\": 1, "
                         "\"dt\": 0.016666668}");
                continue;
            }
            readHeader(in, line, r.header);
            continue;
        }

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
            const bool tap = line.contains("tap");
            const bool keysOk = tap ? in.onlyKeys(line, {"tap", "frame"}, "a tap line")
                                    : in.onlyKeys(line, {"hold", "from", "frames"}, "a hold line");
            const auto keys = in.keys(line[tap ? "tap" : "hold"], tap ? "tap" : "hold");
            const auto from = in.count(line, tap ? "frame" : "from", 1);
            const auto frames = tap ? std::optional<std::uint64_t>(1) : in.count(line, "frames", 1);
            if (!keysOk || !keys || !from || !frames) continue;
            r.holds.push_back({*from, *frames, *keys});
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
            if (!readFrameInput(in, line, k.input) || !frame) continue;
            if (!r.keyframes.empty() && *frame <= r.keyframes.back().frame) {
                in.error("frame " + std::to_string(*frame) + " comes after frame " +
                         std::to_string(r.keyframes.back().frame) + "; frame lines go in increasing frame order");
                continue;
            }
            k.frame = *frame;
            if (!k.input.presses.empty()) pressesAt.emplace_back(r.keyframes.size(), in.line);
            r.keyframes.push_back(std::move(k));
            framesNamed.emplace_back(*frame, in.line);
        } else {
            in.error("expected a frame, hold, tap, expect or end line, not " + line.dump());
        }
    }

    if (!haveHeader) {
        in.errorAt(0, "the file is empty; a replay starts with a header line such as {\"replay\": 1, \"scene\": "
                      "\"0\", \"seed\": 1, \"dt\": 0.016666668}");
    } else if (!endAt) {
        in.errorAt(0, "no end line such as {\"end\": 600} giving the length of the run (a recording that was cut "
                      "short needs one added)");
    } else {
        for (const auto& [frame, at] : framesNamed)
            if (frame > r.frames)
                in.errorAt(at, "frame " + std::to_string(frame) + " is past the end of the run (" +
                                   std::to_string(r.frames) + " frames, line " + std::to_string(endAt) + ")");
        // A press of a key the frame does not hold would be a press the game never saw.
        for (const auto& [index, at] : pressesAt) {
            const Replay::Keyframe& k = r.keyframes[index];
            const unsigned long held = r.inputAt(k.frame).held;
            for (Key key : k.input.presses)
                if (!(held & (1ul << static_cast<unsigned>(key)))) {
                    in.errorAt(at, "\"presses\" names " + std::string(keyName(key)) + ", which frame " +
                                       std::to_string(k.frame) + " does not hold (by \"held\" or a hold or tap line)");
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
    text << in.rdbuf();
    return parseReplay(text.str(), path.string(), errors);
}

// ---- writing --------------------------------------------------------------------------------

std::string replayHeaderLine(const ReplayHeader& h) {
    ordered_json j;
    j["replay"] = h.version;
    j["scene"] = h.scene;
    j["seed"] = h.seed;
    j["dt"] = shortest(h.dt);
    return j.dump();
}

std::string replayFrameLine(std::uint64_t frame, const FrameInput& input) {
    ordered_json j;
    j["frame"] = frame;
    if (input.held) {
        ordered_json held = ordered_json::array();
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
    if (!input.presses.empty()) {
        ordered_json presses = ordered_json::array();
        for (Key k : input.presses) presses.push_back(keyName(k));
        j["presses"] = std::move(presses);
    }
    return j.dump();
}

std::string replayEndLine(std::uint64_t frames) { return ordered_json{{"end", frames}}.dump(); }

}  // namespace engine
