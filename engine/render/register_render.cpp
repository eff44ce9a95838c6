#include "engine/core/engine_types.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void registerRenderTypes(TypeRegistry& registry) { registry.add<SpriteRenderer>("SpriteRenderer"); }

}  // namespace engine
