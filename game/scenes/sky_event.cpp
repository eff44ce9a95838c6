/*
 * Tints the sky and drives its attack wave for scripts that pass themselves in. No state is kept
 * here: the colour lives in the sprites and the wave's progress in its own position. shift reads
 * the colour, offsets it and hands it to paint, while launchWave returns the wave that the caller
 * then passes to carryWave with each step's time.
 */
#include "game/scenes/sky_event.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/scenery/camera_movement.h"

namespace game::sky_event {

using engine::Color;
using engine::Ref;
using engine::Vec3;

namespace {

engine::SpriteRenderer& spriteOf(const engine::GameObject& go) {
    return *Ref<engine::SpriteRenderer>(go.getComponent<engine::SpriteRenderer>());
}

engine::Transform& mainCamera(const engine::Component& script) {
    return Ref<engine::GameObject>(script.world().findWithTag("MainCamera"))->transform();
}

}  // namespace

Color colour(const engine::Component& script) { return spriteOf(script.gameObject()).color; }

void paint(const engine::Component& script, Color c) {
    spriteOf(script.gameObject()).color = c;
    for (int i = 0; i < 2; ++i) spriteOf(script.transform().child(i).gameObject()).color = c;
}

Color shift(const engine::Component& script, float dr, float dg, float db) {
    Color c = colour(script);
    // The sums are not clamped here, so repeated shifts can carry a channel below 0 or above 1.
    c.r += dr;
    c.g += dg;
    c.b += db;
    paint(script, c);
    return c;
}

Ref<engine::GameObject> launchWave(engine::Component& script, const engine::TemplateRef& wave) {
    AudioManager::SpawnSound(script.engine(), "attackWave");
    Ref<engine::GameObject> obj =
        script.engine().instantiate(wave, mainCamera(script).position() + Vec3(60.0f, 0.0f, 1.0f));
    const float a = script.random().range(-1.0f, 1.0f);
    const float b = script.random().range(-1.0f, 1.0f);
    Ref<CameraMovement>(script.world().findObjectOfType<CameraMovement>())->shake({a, b}, false);
    return obj;
}

void carryWave(const engine::Component& script, const Ref<engine::GameObject>& wave, float dt) {
    engine::Transform& t = wave->transform();
    // x advances from the wave's own position, so 0.5 seconds moves it 30 units wherever the
    // camera has gone; only the height follows the camera.
    Vec3 p = t.position() - Vec3(60.0f * dt, 0.0f, 0.0f);
    p.y = mainCamera(script).position().y;
    t.setPosition(p);
}

}  // namespace game::sky_event
