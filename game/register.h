#pragma once
// The game's component types, by the names that scene and template files use. Each subsystem
// registers its own in game/<subsystem>/register_<subsystem>.cpp.

#include "engine/reflect/registry.h"

namespace game {

/// Registers every component type of the game.
void registerComponents(engine::TypeRegistry& registry);

void registerPlayerComponents(engine::TypeRegistry& registry);
void registerUiComponents(engine::TypeRegistry& registry);
void registerAudioComponents(engine::TypeRegistry& registry);
void registerSceneryComponents(engine::TypeRegistry& registry);
void registerAnimationEventsComponents(engine::TypeRegistry& registry);
void registerEnemiesComponents(engine::TypeRegistry& registry);
void registerRewindComponents(engine::TypeRegistry& registry);
void registerScenesComponents(engine::TypeRegistry& registry);
void registerBossesComponents(engine::TypeRegistry& registry);
void registerTutorialComponents(engine::TypeRegistry& registry);

/// Name of the game's data folder (settings, caches).
inline constexpr const char* kAppName = "duskglyph";

}  // namespace game
