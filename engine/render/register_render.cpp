/*
 * Adds the sprite renderer, camera and particle system to the type registry, each under its own
 * class name.
 */
#include "engine/render/register_render.h"

#include "engine/reflect/registry.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void registerRenderTypes(TypeRegistry& registry) {
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<Camera>("Camera");
    registry.add<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
