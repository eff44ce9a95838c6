#include "engine/core/engine_types.h"
#include "engine/reflect/registry.h"

namespace engine {

void registerAnimTypes(TypeRegistry& /*registry*/) {}

}  // namespace engine
