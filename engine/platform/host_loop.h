#pragma once
// What differs between a desktop (or headless) process and a browser tab, behind one small
// interface: who drives the frames, and how saved files outlive the process. The build picks the
// implementation: host_native.cpp everywhere, host_web.cpp for WebAssembly. Nothing else in the
// engine or the game knows which one it runs on.

#include <filesystem>
#include <functional>

namespace engine {

class Engine;

struct HostLoop {
    /// Runs one frame and returns false when the loop should end. Called on the main thread.
    std::function<bool()> frame;
    /// The least time one frame should take, in seconds (0: as fast as it can go). Asked after
    /// every frame; a browser ignores it, since its animation frames pace the loop.
    std::function<double()> frameBudget;
    /// Called once after the last frame; its result is the process exit code.
    std::function<int()> finish;
    /// True for a run that no one watches (headless, replays): in a browser its frames follow one
    /// another as fast as the page allows instead of waiting for the display.
    bool unwatched = false;
};

/// Runs `loop.frame` once per display frame until it returns false, then `loop.finish`.
/// Natively it loops on this thread and returns finish's exit code. In a browser it returns 0 at
/// once and each later animation frame runs one frame; the host keeps `loop` for the page's life,
/// so what the frames use must be owned by `loop`'s functions, never by the caller's stack (which
/// is gone by the first frame); `engine` must be owned that way too. While it runs, the page's
/// events reach `engine`: a hidden tab or a closed page calls setApplicationPaused(true), a tab
/// shown again setApplicationPaused(false).
int runHostLoop(Engine& engine, HostLoop loop);

/// Whether the app may close itself. A desktop process can; a page cannot close its browser tab,
/// so there a Quit button would only stop the game and leave its last frame standing.
bool hostCanQuit();

}  // namespace engine
