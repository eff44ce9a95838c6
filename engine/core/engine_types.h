#pragma once
// The engine's own component types (bodies, colliders, sprites, cameras, HUD elements,
// animators, audio sources), registered before the game's. Each subsystem registers its own in
// its register_<subsystem>.cpp.

namespace engine {

class TypeRegistry;

void registerEngineTypes(TypeRegistry& registry);

void registerPhysicsTypes(TypeRegistry& registry);
void registerRenderTypes(TypeRegistry& registry);
void registerHudTypes(TypeRegistry& registry);
void registerAnimTypes(TypeRegistry& registry);
void registerAudioTypes(TypeRegistry& registry);

}  // namespace engine
