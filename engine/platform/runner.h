#pragma once
// Runs the game from its command line: the desktop loop, headless runs and the content check.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/platform/command_line.h"

namespace engine {

struct GameSetup {
    std::string appName;               ///< Names the user's data folder.
    std::filesystem::path contentDir;  ///< Used when the command line names none.
    RegisterTypes registerTypes;
    /// The clip name that the game's sound `soundName` selects ("footstep" -> "Footsteps/2"),
    /// drawing any choice among variants from `random` (seeded by --seed); "" for a name that is
    /// not one of the game's sounds. Used by --export-sound; without it, or when it gives "", the
    /// name is taken as a clip name. Called once per run, during the call only.
    std::function<std::string(std::string_view soundName, Random& random)> soundClip;
};

/// Runs what `options` ask for and returns the process exit code: 0 on success; 1 when the
/// content has errors, the first scene cannot load, a replay file is wrong or an outcome it
/// expects did not hold, a recording or a screenshot cannot be written; 2 when the options
/// contradict the replay they play.
int runGame(const RunOptions& options, const GameSetup& setup);

/// Parses argv and runs; exit code 2 for a mistake on the command line.
int runMain(int argc, const char* const* argv, const GameSetup& setup);

}  // namespace engine
