/*
 * Counts frames in an endless sequence started when the component is enabled and writes two
 * figures to the HudText on the same object about once a second.
 */
#include "game/ui/fps_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/hud/hud_text.h"

namespace game {

void FPSCounter::onEnable() { startSequence(counter(), "counter"); }

engine::Sequence FPSCounter::counter() {
    int frames = 0;
    float timer = 0.0f;
    while (true) {
        const float dt = time().deltaTime();
        timer += dt;
        ++frames;
        if (timer >= 1.0f) {
            // The excess over one second is dropped, not carried over. The second figure comes
            // from this frame alone: a delta of 0.02 shows 50.
            timer = 0.0f;
            // A frozen frame (time scale 0) has no rate; show 0 rather than divide by zero.
            const int rate = dt > 0.0f ? static_cast<int>(1.0f / dt) : 0;
            engine::Ref<engine::HudText>(gameObject().getComponent<engine::HudText>())->text =
                std::to_string(frames) + ":" + std::to_string(rate);
            frames = 0;
        }
        co_await engine::nextFrame();
    }
}

void FPSCounter::reflect(engine::TypeBuilder<FPSCounter>& t) { t.sequence("counter", &FPSCounter::counter); }

}  // namespace game
