/*
 * Sends each log line through write() to one replaceable sink, with once() filtering repeated keys
 * before that point.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <string>
#include <unordered_set>

namespace engine::log {
namespace {

void writeToStderr(Level level, std::string_view text) {
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

Sink& sink() {
    static Sink s = writeToStderr;
    return s;
}

std::unordered_set<std::string>& seenKeys() {
    static std::unordered_set<std::string> keys;
    return keys;
}

void write(Level level, std::string_view text) {
    if (sink()) sink()(level, text);
}

}  // namespace

Sink setSink(Sink s) {
    Sink previous = std::move(sink());
    // An empty Sink restores stderr output.
    sink() = s ? std::move(s) : Sink(writeToStderr);
    return previous;
}

void info(std::string_view text) { write(Level::Info, text); }
void warning(std::string_view text) { write(Level::Warning, text); }
void error(std::string_view text) { write(Level::Error, text); }

bool once(std::string_view key, Level level, std::string_view text) {
    // emplace both tests and records the key, so a repeat is dropped even when its level or text
    // differs.
    if (!seenKeys().emplace(key).second) return false;
    write(level, text);
    return true;
}

void resetOnce() { seenKeys().clear(); }

}  // namespace engine::log
