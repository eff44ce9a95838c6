#pragma once
// The game's component types, by the names that scene and template files use.

#include "engine/reflect/registry.h"

namespace game {

/// Registers every component type of the game. The list grows with each subsystem.
void registerComponents(engine::TypeRegistry& registry);

/// Name of the game's data folder (settings, caches).
inline constexpr const char* kAppName = "duskglyph";

}  // namespace game
