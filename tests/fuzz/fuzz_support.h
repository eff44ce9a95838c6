#pragma once
// What every fuzz target shares. A target hands libFuzzer's bytes to one of the game's readers
// exactly as the game would; a content error is a normal outcome, and anything else (a crash, an
// abort, a sanitizer report, a leak, a hang, or a broken promise of the reader checked by
// require()) is a fault for libFuzzer to keep.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/content/content_error.h"
#include "engine/core/log.h"

namespace fuzz {

/// The input as text; it lives as long as libFuzzer's buffer (one call).
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// This checkout's content folder: templates, clips and art that fuzzed files may name.
inline std::filesystem::path contentDir() { return GAME_CONTENT_DIR; }

/// Drops the engine's log lines: damaged files are reported there on every run, and printing them
/// would be most of the fuzzer's time. Errors of the readers still reach their ContentErrors.
inline void quietLog() {
    engine::log::setSink([](engine::log::Level, std::string_view) {});
}

/// Stops the run as a fault when a reader breaks one of its own promises.
inline void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

/// A reader that returns nothing must have said why, naming the file: a silent failure would
/// leave the player with no message at all.
inline void requireReported(bool succeeded, const engine::ContentErrors& errors) {
    require(succeeded || !errors.empty(), "a failed read reports at least one error");
    for (const engine::ContentError& e : errors)
        require(!e.file.empty() && !e.message.empty(), "an error names its file and says what is wrong");
}

}  // namespace fuzz
