#include "engine/core/engine_types.h"
#include "engine/reflect/registry.h"

namespace engine {

void registerAudioTypes(TypeRegistry& /*registry*/) {}

}  // namespace engine
