#pragma once

namespace engine {

class TypeRegistry;

/// Registers this subsystem's component types (bodies and colliders) with their fields and methods.
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
