/*
 * Registers the component types of the engine's subsystems and wraps a game's own registration so
 * that it runs after them.
 */
#include "engine/platform/engine_types.h"

#include <utility>

#include "engine/anim/register_anim.h"
#include "engine/art/art_names.h"
#include "engine/audio/register_audio.h"
#include "engine/hud/register_hud.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/render/sprite_names.h"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
    registerPhysicsTypes(registry);
    registerRenderTypes(registry);
    setSpriteNameCheck(art::checkArtSpriteName);
    registerHudTypes(registry);
    registerAnimTypes(registry);
    registerAudioTypes(registry);
}

RegisterTypes withEngineTypes(RegisterTypes game) {
    // The returned function owns `game` by move, so it does not depend on the caller's variable.
    return [game = std::move(game)](TypeRegistry& registry) {
        registerEngineTypes(registry);
        // `game` may be empty, as it is by default.
        if (game) game(registry);
    };
}

}  // namespace engine
