#pragma once
// The engine's own component types (bodies, colliders, sprites, cameras, HUD elements,
// animators, audio sources), registered before the game's. Each subsystem registers its own in
// its register_<subsystem>.cpp; this is the one place that knows them all, so it sits above them.

#include "engine/core/engine.h"

namespace engine {

class TypeRegistry;

/// Registers every engine component type.
void registerEngineTypes(TypeRegistry& registry);

/// What to give an Engine so that it knows every component: the engine's own types, then `game`'s.
RegisterTypes withEngineTypes(RegisterTypes game = {});

}  // namespace engine
