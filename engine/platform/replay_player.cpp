#include "engine/platform/replay_player.h"

#include "engine/core/engine.h"

namespace engine {

void ReplayPlayer::input(Engine& engine) {
    const FrameInput now = replay_.inputAt(engine.time().frameCount());
    Input& in = engine.input();
    in.setHeldBits(now.held);
    // A recording that kept the order of the frame's presses gives it back; otherwise the keys
    // newly held are pressed in key order, as a version 1 file always was.
    if (!now.presses.empty()) in.setKeyPresses(now.presses);
    // Axes set earlier in the run but absent now went back to 0, exactly as recorded.
    for (const auto& [name, value] : in.axes())
        if (value != 0.0f && !now.axes.contains(name)) in.setAxis(name, 0.0f);
    for (const auto& [name, value] : now.axes) in.setAxis(name, value);
    for (const PointerEvent& e : now.pointers) in.addPointerEvent(e);
}

}  // namespace engine
