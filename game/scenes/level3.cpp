/*
 * Cycles the sky from its starting colour up to white and back, launching a wave at each peak. The
 * red channel ends both colour phases, and each wave moves in its own sequence.
 */
#include "game/scenes/level3.h"

#include "engine/core/engine.h"
#include "game/rewind/rewind_controller.h"
#include "game/scenes/sky_event.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::Color;
using engine::Sequence;

void Level3::start() { startSequence(levelEvent()); }

void Level3::startLevelEvent() { startSequence(levelEvent()); }

Sequence Level3::levelEvent() {
    // Read once, before the first wait; every cycle returns to this colour.
    const Color start = sky_event::colour(*this);
    co_await engine::seconds(6.0f);
    while (RewindController* recorder = RewindController::Instance()) {
        recorder->isRecord = true;
        while (sky_event::colour(*this).r < 1.0f) {
            const float dt = time().deltaTime();
            sky_event::shift(*this, dt / 6.0f, dt / 6.0f, dt / 4.4f);
            co_await engine::nextFrame();
        }
        startSequence(moveEventObject(sky_event::launchWave(*this, eventObject)), "moveEventObject");
        sky_event::paint(*this, Color::white());
        // The first step back is in the frame of the flash.
        while (sky_event::colour(*this).r > start.r) {
            const float step = 4.0f * time().deltaTime();
            // The channels rose at different rates but fall by equal steps, so they do not all
            // arrive together. The paint after the loop sets the exact starting colour.
            sky_event::shift(*this, -step, -step, -step);
            co_await engine::nextFrame();
        }
        sky_event::paint(*this, start);
        co_await engine::seconds(6.0f);
    }
}

Sequence Level3::moveEventObject(engine::Ref<engine::GameObject> obj) {
    float remaining = 5.0f;
    while (remaining > 0.0f) {
        // Unscaled time does not follow the game's time scale, so the pause is tested here;
        // meanwhile remaining stands still.
        if (!UIManager::IsPaused) {
            const float dt = time().unscaledDeltaTime();
            remaining -= dt;
            sky_event::carryWave(*this, obj, dt);
        }
        co_await engine::realSeconds(0.0f);
    }
    world().destroy(*obj);
}

void Level3::reflect(engine::TypeBuilder<Level3>& t) {
    t.field("eventObject", &Level3::eventObject).method("startLevelEvent", &Level3::startLevelEvent);
}

}  // namespace game
