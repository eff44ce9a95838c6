#pragma once
// Clang 14's libc++ (the web build's) has std::from_chars and std::to_chars for integers only.
// The web build force-includes this header, which adds the float and double forms the engine
// uses, on the C library: strtod in the "C" locale that a web page always has, and the shortest
// %g text that reads back to the same value. Natively the standard library's own are used.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace web_charconv {
template <class T>
inline from_chars_result parse(const char* first, const char* last, T& value) {
    // strtod needs a terminated string, and must not read past `last`.
    std::string text(first, last);
    if (text.empty() || text[0] == ' ' || text[0] == '+' || text[0] == '\t' || text[0] == '\n')
        return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {stop, errc{}};
}
template <class T>
inline to_chars_result print(char* first, char* last, T value, int maxDigits) {
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<std::size_t>(n));
    return {first + n, errc{}};
}
}  // namespace web_charconv

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return web_charconv::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return web_charconv::parse(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return web_charconv::print(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return web_charconv::print(first, last, value, 17);
}

}  // namespace std
