#include "engine/content/json_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// Builds the value as nlohmann's own DOM builder does, but stops before a list or an object that
// would go deeper than kMaxJsonDepth, and turns every parse problem into a failure instead of an
// exception. The parser calls these by name (sax_parse is a template), so no base class is needed.
class BoundedBuilder {
public:
    explicit BoundedBuilder(json& root) : root_(root) {}

    bool tooDeep = false;
    bool failed = false;
    bool positioned = false;  ///< The parser said where: `position` is one past the character it stopped at.
    std::size_t position = 0;
    std::string token;
    std::string what;

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
    bool string(json::string_t& v) { return put(std::move(v)); }
    bool binary(json::binary_t& v) { return put(json(std::move(v))); }

    bool start_object(std::size_t) { return open(json::object()); }
    bool key(json::string_t& k) {
        member_ = &(*open_.back())[k];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t at, const std::string& lastToken, const json::exception& e) {
        failed = true;
        positioned = true;
        position = at;
        token = lastToken;
        what = e.what();
        return false;
    }

private:
    json* place(json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *member_ = std::move(v);
        return member_;
    }
    bool put(json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(json&& container) {
        if (open_.size() >= kMaxJsonDepth) {
            tooDeep = true;
            return false;
        }
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<json*> open_;
    json* member_ = nullptr;
};

// nlohmann's message starts with its own id ("[json.exception.parse_error.101] parse error at line
// 1, column 5: syntax error ..."); keep the reason, since the place is given on its own.
std::string reasonOf(std::string what) {
    if (const auto id = what.find("] "); what.starts_with("[json.exception.") && id != std::string::npos)
        what = what.substr(id + 2);
    if (const auto pos = what.find("syntax error"); pos != std::string::npos) return what.substr(pos);
    if (what.starts_with("parse error"))
        if (const auto pos = what.find(": "); pos != std::string::npos) return what.substr(pos + 2);
    return what;
}

// The offset of the first bracket that opens a level deeper than kMaxJsonDepth, skipping strings
// and (when allowed) comments, as the parser reads them.
std::size_t firstTooDeep(std::string_view text, bool comments) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = std::min(text.find('\n', i), text.size());
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return JsonParseFailure::kNowhere;
}

}  // namespace

bool parseJsonText(std::string_view text, json& out, JsonParseFailure& failure, bool comments) {
    out = nullptr;
    BoundedBuilder builder(out);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, /*strict=*/true, comments);
    } catch (const json::exception& e) {
        // Only parse_error() should ever hear of a problem; should the library throw after all, it
        // is still a mistake in the file, never a reason to stop the game.
        builder.failed = true;
        builder.what = e.what();
    }
    if (ok) return true;
    out = nullptr;
    if (builder.tooDeep) {
        failure.reason = "lists and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        failure.offset = firstTooDeep(text, comments);
        return false;
    }
    failure.reason = builder.failed ? reasonOf(builder.what) : "not valid JSON";
    failure.offset = JsonParseFailure::kNowhere;
    if (builder.positioned) {
        // A number that is too large was read whole before it was refused: point at its first digit.
        std::size_t at = builder.position > 0 ? builder.position - 1 : 0;
        if (failure.reason.starts_with("number overflow") && builder.token.size() <= builder.position)
            at = builder.position - builder.token.size();
        failure.offset = std::min(at, text.size());
    }
    return false;
}

TextPosition textPosition(std::string_view text, std::size_t offset) {
    TextPosition p;
    const std::size_t end = std::min(offset, text.size());
    const std::size_t begin = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++p.column;
        }
    }
    return p;
}

bool parseJson(std::string_view text, const std::string& file, json& out, ContentErrors& errors, JsonTextForm form) {
    JsonParseFailure failure;
    if (parseJsonText(text, out, failure, form.comments)) return true;
    std::string place;
    if (failure.offset != JsonParseFailure::kNowhere) {
        const TextPosition p = textPosition(text, failure.offset);
        place = "line " + std::to_string(form.firstLine - 1 + p.line) + ", column " + std::to_string(p.column);
    }
    errors.push_back({file, std::move(place), std::move(failure.reason)});
    return false;
}

bool readJsonFile(const std::filesystem::path& path, json& out, ContentErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path.string(), "", "cannot open the file"});
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), path.string(), out, errors);
}

std::string escapePointerToken(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace engine
