#pragma once
// The game's command line (see README): one executable for playing, headless runs, tools and tests.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A window's (or a headless frame's) size in pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

/// The size of a run without --window.
inline constexpr WindowSize kDefaultWindow{1280, 720};
/// The largest side --window takes: beyond it a frame no longer fits a renderer's textures.
inline constexpr int kMaxWindowSide = 8192;

/// "844x390": two whole numbers of pixels, each from 1 to kMaxWindowSide, joined by an 'x'; nothing
/// for any other text.
std::optional<WindowSize> parseWindowSize(std::string_view text);
/// The size as parseWindowSize reads it: "844x390".
std::string windowSizeText(WindowSize size);

struct RunOptions {
    std::optional<std::string> scene;     ///< --scene NAME; default: the first scene of the project
    bool headless = false;                ///< --headless: no window, no audio device, fixed real delta
    std::optional<WindowSize> window;     ///< --window WxH: the window's (or headless frame's) size
    std::optional<std::uint64_t> frames;  ///< --frames N: quit after N frames
    float dt = 1.0f / 60.0f;              ///< --dt SECONDS: the real delta of a headless frame
    std::uint64_t seed = 1;               ///< --seed N
    bool seedGiven = false;               ///< --seed was on the command line (a replay must agree)
    bool dtGiven = false;                 ///< --dt was on the command line (a replay must agree)
    std::filesystem::path cacheDir;       ///< --cache DIR; empty: beside the settings
    std::filesystem::path settingsDir;    ///< --settings DIR; empty: the user's data folder
    std::filesystem::path contentDir;     ///< --content DIR; empty: the installed content
    bool stateHash = false;               ///< --state-hash
    bool frameStats = false;              ///< --frame-stats
    bool checkContent = false;            ///< --check-content
    std::filesystem::path record;         ///< --record FILE: write the run's input as a replay; empty: none
    std::filesystem::path replay;         ///< --replay FILE: play a replay's input back (headless); empty: none
    std::filesystem::path screenshot;     ///< --screenshot FILE.png: the last frame as a picture; empty: none
    std::filesystem::path
        contactSheet;  ///< --contact-sheet DIR: write review sheets of all art there and exit; empty: none
    std::optional<std::string> exportSound;  ///< --export-sound NAME FILE.wav: a sound name of the game, or a clip name
    std::filesystem::path exportFile;        ///< --export-sound's FILE.wav
    bool help = false;                       ///< --help
};

/// Parses the arguments after the program name. On a mistake returns nothing and sets `error`.
std::optional<RunOptions> parseCommandLine(int argc, const char* const* argv, std::string& error);

/// The usage text printed by --help and after a mistake.
std::string usage(const std::string& program);

}  // namespace engine
