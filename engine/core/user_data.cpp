#include "engine/core/user_data.h"

#include <array>
#include <cstdlib>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#if defined(__unix__) || defined(__APPLE__)
#include <pwd.h>
#include <unistd.h>
#endif

namespace engine {

namespace fs = std::filesystem;

std::filesystem::path defaultUserDataDir(std::string_view app) {
    try {
        const auto absoluteEnv = [](const char* name) -> fs::path {
            const char* v = std::getenv(name);
            // Relative values are invalid by the XDG rules and would land wherever the game was started.
            if (!v || !*v || v[0] != '/') return {};
            return fs::path(v);
        };
        fs::path home = absoluteEnv("HOME");
        if (home.empty()) {
            // Services and some sandboxes run without $HOME; the password database still knows it.
            std::array<char, 4096> buf{};
            passwd pw{};
            passwd* found = nullptr;
            if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
                found->pw_dir[0] == '/')
                home = found->pw_dir;
        }
        fs::path base;
#if defined(__APPLE__)
        if (!home.empty()) base = home / "Library" / "Application Support";
#else
        base = absoluteEnv("XDG_DATA_HOME");
        if (base.empty() && !home.empty()) base = home / ".local" / "share";
#endif
        if (base.empty()) {
            std::error_code ec;
            base = fs::temp_directory_path(ec);
            if (ec) base = "/tmp";
        }
        return base / fs::path(std::string(app));
    } catch (...) {
        return {};
    }
}

#if defined(__EMSCRIPTEN__)
void persistFolder(const std::filesystem::path& folder) {
    // web/storage.js, which the build adds to the page, does the copy.
    const std::string path = folder.string();
    // JavaScript, which the formatter would break ("===" becomes "== =").
    // clang-format off
    MAIN_THREAD_EM_ASM({ if (typeof hostPersist === 'function') hostPersist(UTF8ToString($0)); }, path.c_str());
    // clang-format on
}
#else
void persistFolder(const std::filesystem::path&) {}
#endif

}  // namespace engine
