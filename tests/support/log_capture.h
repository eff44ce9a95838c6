#pragma once
// Catches every log line written while it lives, and forgets the "once" keys so that each test
// sees its own reports.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        engine::log::Level level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    /// Lines whose text contains `part`.
    int count(std::string_view part) const;
    std::string all() const;

private:
    std::vector<Line> lines_;
    engine::log::Sink previous_;
};

}  // namespace testing_support
