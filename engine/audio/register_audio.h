#pragma once

namespace engine {

class TypeRegistry;

/// Registers this subsystem's component types (audio sources) with their fields and methods.
void registerAudioTypes(TypeRegistry& registry);

}  // namespace engine
