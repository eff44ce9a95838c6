/*
 * Turns the program's arguments into a RunOptions value, or into an error text for the user.
 * parseCommandLine walks the arguments once from left to right; a flag that needs a value pulls it
 * from the same sequence, and number texts go through parseNumber, which accepts nothing less than
 * a whole match. The first mistake ends the walk with nothing returned, so a caller never sees
 * half-filled options. When a flag is repeated, the later value replaces the earlier one.
 */
#include "engine/platform/command_line.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

// from_chars skips no spaces, takes no leading plus sign and reports overflow as an error.
// Comparing ptr with end refuses trailing text: "60" passes, while "60fps" stops at the 'f' and
// fails. Empty text fails too, and so does a minus sign when T is unsigned.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Splits at the first 'x', so "844x390" gives 844 and 390. In "844x390x2" the second part is
// "390x2", which parseNumber refuses because it stops before the end.
std::optional<WindowSize> parseWindowSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    WindowSize size;
    if (!parseNumber(text.substr(0, x), size.width) || !parseNumber(text.substr(x + 1), size.height))
        return std::nullopt;
    // The sides are signed, so "0x720" and "-5x720" parse as numbers and are turned away only by
    // this range check.
    const auto fits = [](int side) { return side >= 1 && side <= kMaxWindowSide; };
    if (!fits(size.width) || !fits(size.height)) return std::nullopt;
    return size;
}

// Does no range check: a default WindowSize gives "0x0", which parseWindowSize refuses to read
// back.
std::string windowSizeText(WindowSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

std::optional<RunOptions> parseCommandLine(int argc, const char* const* argv, std::string& error) {
    RunOptions o;
    // Index 0 is already an option, so the caller has to leave the program name out; otherwise it
    // ends up as an unknown argument.
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Flags that take a value read the next argument.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as a flag. With "--frames
            // 60 --headless", i goes from 0 to 1 here and the loop's increment takes it to 2.
            out = argv[++i];
            return true;
        };
        std::string_view v;
        // These flags only set a switch and the walk goes on. Even after --help, a later mistake
        // still makes the whole parse fail.
        if (arg == "--headless") o.headless = true;
        else if (arg == "--state-hash") o.stateHash = true;
        else if (arg == "--frame-stats") o.frameStats = true;
        else if (arg == "--check-content") o.checkContent = true;
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--scene") {
            if (!value(v)) return std::nullopt;
            o.scene = std::string(v);
        } else if (arg == "--window") {
            if (!value(v)) return std::nullopt;
            o.window = parseWindowSize(v);
            if (!o.window) {
                error = "--window takes a size in pixels, WIDTHxHEIGHT with each side from 1 to " +
                        std::to_string(kMaxWindowSide) + " (such as 844x390), not '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            // Unsigned, so "-1" is refused. Zero is accepted, and stays distinct from no --frames
            // at all because o.frames then holds a value.
            std::uint64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, n)) {
                error = "--frames takes a whole number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (arg == "--dt") {
            if (!value(v)) return std::nullopt;
            float dt = 0;
            // from_chars also reads "nan" and "inf" as floats. Writing the test as !(dt > 0)
            // catches NaN, for which every ordering comparison is false. A value of exactly 1
            // passes and 1.5 does not.
            if (!parseNumber(v, dt) || !(dt > 0.0f) || !std::isfinite(dt) || dt > 1.0f) {
                error = "--dt takes seconds above 0 and at most 1, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.dt = dt;
            o.dtGiven = true;
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            // Parsing straight into o.seed is fine even though "12abc" leaves 12 there, because
            // the failure discards all of o.
            if (!parseNumber(v, o.seed)) {
                error = "--seed takes a whole number, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.seedGiven = true;
        } else if (arg == "--settings") {
            // An empty value is let through for the three folder options, since an empty path
            // already stands for the default folder.
            if (!value(v)) return std::nullopt;
            o.settingsDir = std::string(v);
        } else if (arg == "--cache") {
            if (!value(v)) return std::nullopt;
            o.cacheDir = std::string(v);
        } else if (arg == "--content") {
            if (!value(v)) return std::nullopt;
            o.contentDir = std::string(v);
        } else if (arg == "--contact-sheet") {
            if (!value(v)) return std::nullopt;
            // An empty path means that no sheets were asked for, so accepting one would silently
            // drop the request.
            if (v.empty()) {
                error = "--contact-sheet needs a folder";
                return std::nullopt;
            }
            o.contactSheet = std::string(v);
        } else if (arg == "--record" || arg == "--replay" || arg == "--screenshot") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = std::string(arg) + " needs a file name";
                return std::nullopt;
            }
            const std::filesystem::path file{std::string(v)};
            // The comparison is case-sensitive, so "shot.PNG" is refused. So is a bare ".png",
            // which std::filesystem treats as a file name without an extension.
            if (arg == "--screenshot" && file.extension() != ".png") {
                error = "--screenshot writes a PNG file, so its name ends in .png, not '" + std::string(v) + "'";
                return std::nullopt;
            }
            (arg == "--record" ? o.record : arg == "--replay" ? o.replay : o.screenshot) = file;
        } else if (arg == "--export-sound") {
            std::string_view file;
            // The name is read before the file, because || evaluates left to right. If either is
            // absent, the general message from value() is replaced by one that shows both parts.
            if (!value(v) || !value(file)) {
                error = "--export-sound needs a sound name and a file: --export-sound NAME FILE.wav";
                return std::nullopt;
            }
            if (v.empty()) {
                error = "--export-sound needs a sound name or a clip name";
                return std::nullopt;
            }
            const std::filesystem::path path{std::string(file)};
            // An empty file name has no extension, so this test refuses it as well.
            if (path.extension() != ".wav") {
                error = "--export-sound writes a WAV file, so its name ends in .wav, not '" + std::string(file) + "'";
                return std::nullopt;
            }
            o.exportSound = std::string(v);
            o.exportFile = path;
        } else {
            error = "unknown argument '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    return o;
}

// The defaults in this text are typed by hand. A change to kDefaultWindow or to the dt and seed
// defaults in RunOptions has to be repeated here.
std::string usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --scene NAME       start at that scene instead of the first\n"
           "  --headless         no window and no audio device; fixed real delta\n"
           "  --window WxH       the window's size in pixels, such as 844x390 (default 1280x720); with\n"
           "                     --headless the size of every frame and of the screenshot\n"
           "  --frames N         quit after N frames\n"
           "  --dt SECONDS       the real delta of a headless frame (default 1/60)\n"
           "  --seed N           seed of the random source (default 1)\n"
           "  --settings DIR     folder of the settings store (default: the user's data folder)\n"
           "  --cache DIR        folder of the built art and sound caches (default: the settings\n"
           "                     folder)\n"
           "  --content DIR      content folder (default: the installed content)\n"
           "  --state-hash       print 'state-hash: HEX' of the world state as the last line\n"
           "  --frame-stats      print frame-cost statistics (median, 99th percentile, max) and the\n"
           "                     draw calls per frame at exit\n"
           "  --check-content    check every scene and template; exit 1 on any error\n"
           "  --record FILE      write every frame's input to FILE, a replay; the run steps by --dt\n"
           "  --replay FILE      play FILE's input back with its seed, scene and dt (with --headless);\n"
           "                     exit 1 when an outcome it expects did not hold\n"
           "  --screenshot FILE.png  save the last frame as a PNG picture at exit\n"
           "  --contact-sheet DIR    write PNG sheets of every sprite and animation frame to DIR, and exit\n"
           "  --export-sound NAME FILE.wav  write the clip that the game's sound NAME selects (or the\n"
           "                     clip named NAME) as a WAV file, and exit; --seed picks among variants\n";
}

}  // namespace engine
