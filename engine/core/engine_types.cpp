/*
 * Fills the given registry with the component types of five subsystems, one call for each.
 */
#include "engine/core/engine_types.h"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
    registerPhysicsTypes(registry);
    registerRenderTypes(registry);
    registerHudTypes(registry);
    registerAnimTypes(registry);
    registerAudioTypes(registry);
}

}  // namespace engine
