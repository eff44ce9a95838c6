#pragma once

namespace engine {

class TypeRegistry;

/// Registers this subsystem's component types (canvases and HUD elements) with their fields and methods.
void registerHudTypes(TypeRegistry& registry);

}  // namespace engine
