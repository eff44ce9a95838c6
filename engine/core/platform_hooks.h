#pragma once
// What the platform's systems offer the runner beyond their frame hooks. An engine service
// (engine.service<PlatformHooks>()): a system fills in its hook when it is made, and an empty hook
// means that no system of this run can do it.

#include <filesystem>
#include <functional>

namespace engine {

struct PlatformHooks {
    /// Writes the last drawn frame to a PNG file and returns whether that worked; set by the
    /// render system, lives as long as the engine.
    std::function<bool(const std::filesystem::path& png)> screenshot;
};

}  // namespace engine
