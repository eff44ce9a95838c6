#include "engine/content/json_file.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace engine {

bool parseJson(const std::string& text, const std::string& file, nlohmann::json& out, ContentErrors& errors) {
    try {
        out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is the 1-based offset of the character where parsing stopped. Columns count
        // characters, as editors show them: UTF-8 continuation bytes add none, and neither does
        // a byte-order mark, which editors hide and the parser skips.
        std::size_t line = 1, column = 1;
        const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        const std::size_t begin = std::string_view(text).starts_with("\xEF\xBB\xBF") ? 3 : 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann prefixes its own "[json.exception.parse_error.101] parse error at line ..": keep the reason.
        if (auto pos = what.find(": syntax error"); pos != std::string::npos) what = what.substr(pos + 2);
        else if (auto p2 = what.rfind(": "); p2 != std::string::npos) what = what.substr(p2 + 2);
        errors.push_back({file, "line " + std::to_string(line) + ", column " + std::to_string(column), what});
        return false;
    }
}

bool readJsonFile(const std::filesystem::path& path, nlohmann::json& out, ContentErrors& errors) {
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
