#pragma once
// The engine's debug log. One process-wide sink; tests swap it to capture lines.

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

/// Receives every line written to the log. The text has no trailing newline.
using Sink = std::function<void(Level, std::string_view text)>;

/// Replaces the sink and returns the previous one. The default sink writes to stderr.
Sink setSink(Sink sink);

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);

/// Writes `text` the first time `key` is seen and returns true; later calls with the same key
/// write nothing and return false. Used where a fault would otherwise repeat every frame.
bool once(std::string_view key, Level level, std::string_view text);

/// Forgets the keys of `once`, so that they are reported again (a new run, a new test).
void resetOnce();

}  // namespace engine::log
