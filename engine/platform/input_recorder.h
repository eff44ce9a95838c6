#pragma once
// Records the input of a run into a replay file (see replay_file.h) that a headless run plays back
// into the same end state. Add it as the last system: its input hook then sees everything the
// input hooks before it wrote (live devices or a replay, and the HUD's axes), which is exactly
// what the game reads in that frame.
//
// A line is written for each frame whose input differs from the frame before (and for each frame
// with pointer events, or with presses that the held keys alone do not tell: see replay_file.h)
// and flushed at once, so a run that crashes keeps everything up to the crash;
// only the end line is then missing and has to be added by hand.

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/system.h"
#include "engine/platform/replay_file.h"

namespace engine {

class InputRecorder : public System {
public:
    /// Creates or truncates `path` and writes the header; ok() tells whether that worked.
    InputRecorder(std::filesystem::path path, const ReplayHeader& header);
    /// Writes the end line if finish() was not called.
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// False once a write failed (logged once, naming the file).
    bool ok() const { return ok_; }
    const std::filesystem::path& path() const { return path_; }

    void input(Engine& engine) override;
    /// Writes the end line (the number of frames recorded) and closes the file; later calls do
    /// nothing. Returns ok().
    bool finish();

private:
    void write(const std::string& line);

    std::filesystem::path path_;
    std::ofstream out_;
    FrameInput last_;  ///< The input of the previous frame; nothing held before the first.
    std::uint64_t frames_ = 0;
    bool ok_ = true;
    bool finished_ = false;
};

}  // namespace engine
