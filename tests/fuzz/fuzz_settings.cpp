// The settings store on hostile bytes: the input is written as the settings file of a fresh
// folder and the store opened on it, as the game opens it at start. Then a string named by the
// input's first bytes, holding its next ones, is saved and the store opened again: what the game
// reads must be the same before and after a restart, whatever bytes it was given.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/settings_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

fs::path* folder = nullptr;

// A folder of this process's own, in memory when the system has /dev/shm: every run saves, and
// syncing a real disk thousands of times a second would be the whole cost of the run.
fs::path makeFolder() {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("duskglyph-fuzz-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

void removeFolder() {
    std::error_code ec;
    if (folder) fs::remove_all(*folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    folder = new fs::path(makeFolder());
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::text(data, size);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(*folder, ec)) fs::remove_all(entry.path(), ec);
    {
        std::ofstream out(*folder / "settings.json", std::ios::binary);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }

    const std::string key(input.substr(0, std::min<std::size_t>(input.size(), 16)));
    const std::string value(input.substr(key.size(), 64));
    std::string stored;
    {
        engine::SettingsStore store(*folder);
        (void)store.getInt(key);
        (void)store.getString(key);
        (void)store.hasKey(key);
        store.setString(key, value);
        stored = store.getString(key);
    }
    engine::SettingsStore again(*folder);
    fuzz::require(again.getString(key) == stored, "a saved string reads back the same after a restart");
    return 0;
}
