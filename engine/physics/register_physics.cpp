#include "engine/core/engine_types.h"
#include "engine/reflect/registry.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& /*registry*/) {}

}  // namespace engine
