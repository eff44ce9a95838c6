#include "engine/platform/input_recorder.h"

#include <cerrno>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

InputRecorder::InputRecorder(std::filesystem::path path, const ReplayHeader& header) : path_(std::move(path)) {
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        ok_ = false;
        log::error("record: cannot create " + path_.string() + " (" + std::strerror(errno) + ")");
        return;
    }
    write(replayHeaderLine(header));
}

InputRecorder::~InputRecorder() { finish(); }

void InputRecorder::write(const std::string& line) {
    if (!ok_) return;
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
        ok_ = false;
        log::error("record: cannot write " + path_.string() + " (" + std::strerror(errno) + ")");
    }
}

void InputRecorder::input(Engine& engine) {
    if (finished_) return;
    const Input& in = engine.input();
    FrameInput now;
    now.held = in.heldBits();
    for (const auto& [name, value] : in.axes())
        if (value != 0.0f) now.axes.emplace(name, value);
    now.pointers = in.pointerEvents();
    // The presses a replay would make of the held keys alone: those newly held, in key order.
    // Only a frame whose presses were something else (in another order, or a key pressed again
    // within the frame) needs them written.
    std::vector<Key> fromHeld;
    for (unsigned i = 0; i < static_cast<unsigned>(Key::Count); ++i)
        if ((now.held & ~last_.held) & (1ul << i)) fromHeld.push_back(static_cast<Key>(i));
    if (in.keyPresses() != fromHeld) now.presses = in.keyPresses();
    frames_ = engine.time().frameCount();
    if (now.held != last_.held || now.axes != last_.axes || !now.pointers.empty() || !now.presses.empty())
        write(replayFrameLine(frames_, now));
    last_ = std::move(now);
}

bool InputRecorder::finish() {
    if (finished_) return ok_;
    finished_ = true;
    write(replayEndLine(frames_));
    if (out_.is_open()) out_.close();
    return ok_;
}

}  // namespace engine
