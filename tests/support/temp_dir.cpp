/*
 * Gives each object its own empty folder, named from process id and a counter.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("duskglyph-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
