/*
 * Checks parsed JSON values against what a content reader wants and turns each mismatch into one
 * error carrying the file name and the place. Callers enter a member or element, which extends a
 * stack of pointer tokens, read the value there, and leave again. Reports end in error(), which
 * takes the place from that stack when it is called, so a mistake has to be reported before its
 * token is popped. Nothing here stops at a mistake: a failed read returns false with its output
 * untouched, and the caller may go on to collect further errors.
 */
#include "engine/content/json_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/content/json_file.h"

namespace engine {

using nlohmann::json;

// Rounds to six significant digits, so a float 0.3 widened to 0.30000001192092896 gives "0.3",
// while 1234567 becomes "1.23457e+06". Fit for messages, not for values that must be read back
// exactly.
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string describeJson(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "the number " + v.dump();
        // With the default handler dump() throws on invalid UTF-8; replacing the bad bytes keeps a
        // broken string reportable.
        case json::value_t::string: return "the string " + v.dump(-1, ' ', false, json::error_handler_t::replace);
        case json::value_t::array: return "a list of " + std::to_string(v.size());
        case json::value_t::object: return "an object";
        default: return "a value of another kind";
    }
}

std::string joinNames(std::span<const std::string_view> names) {
    std::string s;
    for (std::string_view n : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

// The list may already hold errors of other readers, so its size now is the baseline of failed()
// and errorCount(). It must not shrink below that while the reader lives, because errorCount()
// subtracts without a check.
JsonReader::JsonReader(std::string file, ContentErrors& errors)
    : file_(std::move(file)), errors_(errors), firstError_(errors.size()) {}

// Tokens were escaped when pushed and are joined as they stand; escaping again here would turn
// "~1" into "~01".
std::string JsonReader::pointer() const {
    std::string p;
    for (const auto& t : path_) p += "/" + t;
    return p;
}

std::string JsonReader::place() const {
    std::string p = pointer();
    if (document_.empty()) return p;
    return p.empty() ? document_ : document_ + ", " + p;
}

// A key "a/b" is stored as "a~1b", so its slash can't be taken for a further level.
void JsonReader::push(std::string_view token) { path_.push_back(escapePointerToken(token)); }
void JsonReader::push(std::size_t index) { path_.push_back(std::to_string(index)); }
// Needs a matching push before it, since the path must not be empty; Scope keeps the two paired.
void JsonReader::pop() { path_.pop_back(); }

void JsonReader::error(std::string message) { errors_.push_back({file_, place(), std::move(message)}); }

void JsonReader::expected(std::string_view what, const json& found) {
    error("expected " + std::string(what) + ", found " + describeJson(found));
}

void JsonReader::missingKey(std::string_view key, std::string_view hint) {
    error("missing key '" + std::string(key) + "'" + (hint.empty() ? "" : " (" + std::string(hint) + ")"));
}

void JsonReader::unknownKey(std::string_view key, std::span<const std::string_view> known, std::string_view what) {
    error("unknown key '" + std::string(key) + "' of " + std::string(what) + " (known: " + joinNames(known) + ")");
}

void JsonReader::unknownName(std::string_view kind, std::string_view name, std::span<const std::string_view> known) {
    error("unknown " + std::string(kind) + " '" + std::string(name) + "' (known: " + joinNames(known) + ")");
}

// Goes through all the keys instead of stopping at the first stranger. A value that is no object
// passes without a report, so its kind has to be checked separately, as with isObject().
bool JsonReader::refuseUnknownKeys(const json& object, std::span<const std::string_view> known, std::string_view what) {
    bool ok = true;
    if (!object.is_object()) return ok;
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) != known.end()) continue;
        // Puts the key itself into the place of the error; the scope ends with this pass of the
        // loop, before the next key.
        Scope at(*this, item.key());
        unknownKey(item.key(), known, what);
        ok = false;
    }
    return ok;
}

bool JsonReader::isObject(const json& value, std::string_view what) {
    if (value.is_object()) return true;
    expected(what, value);
    return false;
}

bool JsonReader::isList(const json& value, std::string_view what) {
    if (value.is_array()) return true;
    expected(what, value);
    return false;
}

bool JsonReader::read(const json& v, bool& out) {
    if (!v.is_boolean()) {
        expected("true or false", v);
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool JsonReader::read(const json& v, std::string& out) {
    if (!v.is_string()) {
        expected("a string", v);
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool JsonReader::read(const json& v, double& out) {
    if (!v.is_number()) {
        expected("a number", v);
        return false;
    }
    out = v.get<double>();
    return true;
}

bool JsonReader::read(const json& v, float& out) {
    if (!v.is_number()) {
        expected("a number", v);
        return false;
    }
    out = v.get<float>();
    return true;
}

bool JsonReader::read(const json& v, int& out) {
    long long whole = 0;
    // The bounds are those of int, so the cast below can't lose anything.
    if (!readWhole(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), whole)) return false;
    out = static_cast<int>(whole);
    return true;
}

bool JsonReader::readWhole(const json& v, long long lo, long long hi, long long& out, std::string_view what) {
    // Goes by how the number is stored, not by its value: 5.0 is parsed as a floating-point number
    // and refused, though it is whole.
    if (!v.is_number_integer() && !v.is_number_unsigned()) {
        expected(what, v);
        return false;
    }
    // Non-negative numbers arrive unsigned: past the int64 range, reading them as int64 would wrap
    // to a negative value that looks in range.
    const bool fits = v.is_number_unsigned() ? hi >= 0 && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                                   static_cast<long long>(v.get<std::uint64_t>()) >= lo
                                             : v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
    if (!fits) {
        expected(std::string(what) + " from " + std::to_string(lo) + " to " + std::to_string(hi), v);
        return false;
    }
    // Can't wrap: an unsigned value that gets here is at most `hi`, which is itself a long long.
    out = v.get<std::int64_t>();
    return true;
}

// A string is the right kind of value but a wrong name, so it is reported as unknown; anything
// else is told the names it could have been.
void JsonReader::choiceMistake(const json& value, std::string_view kind, std::span<const std::string_view> known) {
    if (value.is_string()) {
        unknownName(kind, value.get_ref<const std::string&>(), known);
        return;
    }
    std::string oneOf;
    // The first name gets no separator, even when it is also the last: one name gives "a", two
    // give "a or b", three give "a, b or c".
    for (std::size_t i = 0; i < known.size(); ++i)
        oneOf += (i == 0 ? "" : i + 1 == known.size() ? " or " : ", ") + std::string(known[i]);
    expected("one of " + oneOf, value);
}

}  // namespace engine
