/*
 * Drives the frames in a plain loop on the calling thread until one returns false, then returns
 * the exit code.
 */
#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/platform/host_loop.h"

namespace engine {

int runHostLoop(Engine&, HostLoop loop) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const auto begin = Clock::now();
        if (!loop.frame()) break;
        const double budget = loop.frameBudget ? loop.frameBudget() : 0.0;
        // Measured from the frame's start: a 16 ms budget after 10 ms of work sleeps about 6.
        if (budget > 0.0)
            std::this_thread::sleep_until(
                begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget)));
    }
    return loop.finish ? loop.finish() : 0;
}

bool hostCanQuit() { return true; }

}  // namespace engine
