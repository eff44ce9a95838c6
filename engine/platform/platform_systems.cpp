#include "engine/platform/platform_systems.h"

#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/hud/hud_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/sdl_input_system.h"
#include "engine/render/render_system.h"

namespace engine {

void addPlatformSystems(Engine& engine, const RunOptions& options) {
    // Each hook runs in the order the systems are added.
    // Live devices only with a window: a headless run is driven by a replay or by nothing.
    if (!options.headless) engine.addSystem(std::make_unique<SdlInputSystem>());
    // Before the HUD: its input hook reads this frame's window size into engine.screen().
    RenderOptions render;
    render.headless = options.headless;
    const WindowSize window = options.window.value_or(kDefaultWindow);
    render.width = window.width;
    render.height = window.height;
    engine.addSystem(std::make_unique<RenderSystem>(engine, render));
    // After the input sources: it turns this frame's pointer events into button calls.
    engine.addSystem(std::make_unique<HudSystem>(engine));
    engine.addSystem(std::make_unique<PhysicsSystem>(engine));
    engine.addSystem(std::make_unique<AnimationSystem>());
    // Headless runs keep the sources' clocks without opening a device.
    AudioSystem::Options audio;
    audio.openDevice = !options.headless;
    engine.addSystem(std::make_unique<AudioSystem>(audio));
}

}  // namespace engine
