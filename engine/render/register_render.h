#pragma once

namespace engine {

class TypeRegistry;

/// Registers this subsystem's component types (sprites, cameras and particle systems) with their fields and methods.
void registerRenderTypes(TypeRegistry& registry);

}  // namespace engine
