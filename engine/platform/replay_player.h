#pragma once
// Plays a replay's input back, frame by frame, in place of live input. Add it as the first system
// so that every later input hook (the HUD's) sees the replayed pointer events as if they were
// live; a replay run has no other input source.

#include "engine/core/system.h"
#include "engine/platform/replay_file.h"

namespace engine {

class ReplayPlayer : public System {
public:
    /// Takes the parsed file; the run is expected to use its header's scene, seed and dt.
    explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

    const Replay& replay() const { return replay_; }

    /// Writes the held keys, the axes and the pointer events of the frame that has just begun.
    /// Axes the replay does not list read 0; keys held by no line are released.
    void input(Engine& engine) override;

private:
    Replay replay_;
};

}  // namespace engine
