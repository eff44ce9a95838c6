/*
 * Cycles the sky through a wait, a slow reddening, a wave launch with a flash and a quick
 * recovery. The blue channel decides when each colour phase ends. Each wave is carried by its own
 * sequence, so the loop does not wait for it.
 */
#include "game/scenes/level1.h"

#include "engine/core/engine.h"
#include "game/scenes/sky_event.h"

namespace game {

using engine::Color;
using engine::Sequence;

void Level1::start() { startLevelEvent(); }

void Level1::startLevelEvent() { startSequence("levelEvent"); }

Sequence Level1::levelEvent() {
    while (enabled()) {
        co_await engine::seconds(6.0f);
        // From white this takes about 4.4 s and leaves a red-orange sky.
        while (sky_event::colour(*this).b > 0.0f) {
            const float dt = time().deltaTime();
            // Green falls more slowly than blue: when blue reaches 0 after 4.4 s, green has lost
            // 4.4 / 6 and stands near 0.27.
            sky_event::shift(*this, 0.0f, -dt / 6.0f, -dt / 4.4f);
            co_await engine::nextFrame();
        }
        startSequence(moveEventObject(sky_event::launchWave(*this, eventObject)), "moveEventObject");
        sky_event::paint(*this, Color(1.0f, 0.0f, 0.0f, 1.0f));
        // The first step of the recovery is in the frame of the flash.
        while (sky_event::colour(*this).b < 1.0f) {
            const float dt = time().deltaTime();
            sky_event::shift(*this, 0.0f, 4.0f * dt, 4.0f * dt);
            co_await engine::nextFrame();
        }
        sky_event::paint(*this, Color::white());
    }
}

// Only blue is tested. Stopped halfway, with blue at 0.5 and green near 0.63, both are back at 1
// after about 2.2 s.
Sequence Level1::returnColor() {
    while (sky_event::colour(*this).b < 1.0f) {
        const float dt = time().deltaTime();
        sky_event::shift(*this, 0.0f, dt / 6.0f, dt / 4.4f);
        co_await engine::nextFrame();
    }
}

Sequence Level1::moveEventObject(engine::Ref<engine::GameObject> obj) {
    for (float remaining = 5.0f; remaining > 0.0f; co_await engine::nextFrame()) {
        const float dt = time().deltaTime();
        remaining -= dt;
        sky_event::carryWave(*this, obj, dt);
    }
    world().destroy(*obj);
}

void Level1::reflect(engine::TypeBuilder<Level1>& t) {
    t.field("eventObject", &Level1::eventObject)
        .method("startLevelEvent", &Level1::startLevelEvent)
        .sequence("levelEvent", &Level1::levelEvent)
        .sequence("returnColor", &Level1::returnColor);
}

}  // namespace game
