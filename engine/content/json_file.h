#pragma once
// Reading the JSON files of content/: comments allowed, errors with line and column.
//
// Every text goes through one bounded parser. It never throws, whatever the bytes (a number too
// large for a double is an error like a missing comma), and it refuses lists and objects nested
// deeper than kMaxJsonDepth before building them, so neither the parser nor the code that walks
// or frees the result can run out of stack on a hostile file.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"

namespace engine {

/// The deepest nesting of lists and objects a file may have. The game's own files go 12 deep;
/// this leaves ample room while keeping every recursive walk of a parsed value shallow.
inline constexpr std::size_t kMaxJsonDepth = 256;

/// Why a text could not be parsed.
struct JsonParseFailure {
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
    /// The parser's reason, e.g. "syntax error while parsing object - unexpected ']'", "number
    /// overflow parsing '1e400'", "lists and objects nested deeper than 256 levels".
    std::string reason;
    /// The byte offset in the text where the problem is, or kNowhere.
    std::size_t offset = kNowhere;
};

/// Parses `text` as JSON (with // and /* */ comments when `comments`), at most kMaxJsonDepth
/// deep. Never throws a parse problem; on failure `out` is null and `failure` says why.
bool parseJsonText(std::string_view text, nlohmann::json& out, JsonParseFailure& failure, bool comments = true);

/// Line and column (both from 1) of a byte offset in `text`. Columns count characters as editors
/// show them: UTF-8 continuation bytes add none, and neither does a leading byte-order mark.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPosition textPosition(std::string_view text, std::size_t offset);

/// How a text to parse is written.
struct JsonTextForm {
    bool comments = true;       ///< // and /* */ comments are allowed.
    std::size_t firstLine = 1;  ///< The line of the file on which the text starts, for the place of errors.
};

/// Parses `text` as parseJsonText does. On failure appends one error naming `file` and the line
/// and column ("line 3, column 14") when the parser gives them, and returns false.
bool parseJson(std::string_view text, const std::string& file, nlohmann::json& out, ContentErrors& errors,
               JsonTextForm form = {});

/// Reads and parses a file; a missing or unreadable file is an error too.
bool readJsonFile(const std::filesystem::path& path, nlohmann::json& out, ContentErrors& errors);

/// Escapes one token of a JSON pointer ("~" and "/").
std::string escapePointerToken(std::string_view token);

}  // namespace engine
