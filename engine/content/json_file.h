#pragma once
// Reading the JSON files of content/: comments allowed, errors with line and column.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"

namespace engine {

/// Parses `text` (JSON with // and /* */ comments). On a syntax error appends one error naming
/// `file` and the line and column, and returns false.
bool parseJson(const std::string& text, const std::string& file, nlohmann::json& out, ContentErrors& errors);

/// Reads and parses a file; a missing or unreadable file is an error too.
bool readJsonFile(const std::filesystem::path& path, nlohmann::json& out, ContentErrors& errors);

/// Escapes one token of a JSON pointer ("~" and "/").
std::string escapePointerToken(std::string_view token);

}  // namespace engine
