/*
 * Swaps in a log sink that stores lines, and puts the former sink back on destruction.
 */
#include "tests/support/log_capture.h"

namespace testing_support {

LogCapture::LogCapture() {
    engine::log::resetOnce();
    previous_ = engine::log::setSink([this](engine::log::Level level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // The sink captures this, so it must go before lines_ does; nested captures must end in
    // reverse order.
    engine::log::setSink(std::move(previous_));
    engine::log::resetOnce();
}

int LogCapture::count(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::all() const {
    std::string s;
    for (const auto& l : lines_) s += l.text + "\n";
    return s;
}

}  // namespace testing_support
