#pragma once
// The systems every run of the game has, in frame order: what turns the platform (devices,
// window, sound) into engine state and back.

#include "engine/core/engine.h"
#include "engine/platform/command_line.h"

namespace engine {

/// Adds the platform systems a run with `options` needs. Called by the runner before the first
/// scene loads, after a replay's player (the input source of a replay run) and before the input
/// recorder (which must see what every input hook wrote).
void addPlatformSystems(Engine& engine, const RunOptions& options);

}  // namespace engine
