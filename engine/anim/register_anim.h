#pragma once

namespace engine {

class TypeRegistry;

/// Registers this subsystem's component types (animators) with their fields and methods.
void registerAnimTypes(TypeRegistry& registry);

}  // namespace engine
