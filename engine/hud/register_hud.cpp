#include "engine/core/engine_types.h"
#include "engine/reflect/registry.h"

namespace engine {

void registerHudTypes(TypeRegistry& /*registry*/) {}

}  // namespace engine
