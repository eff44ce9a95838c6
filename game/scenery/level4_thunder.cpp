/*
 * Runs one sequence from start that waits, plays the thunder sound and flashes the sky white, over
 * and over until StopThunder is set. The flag is read only between waits, so a stop takes effect
 * when the current wait ends, and each way out leaves the sky in the colour read before the first
 * flash.
 */
#include "game/scenery/level4_thunder.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/audio_manager.h"

namespace game {

using engine::Color;
using engine::Ref;
using engine::Sequence;
using engine::SpriteRenderer;

void Level4Thunder::start() { startSequence("Thunder"); }

void Level4Thunder::setSkyColor(Color value) {
    Ref<SpriteRenderer>(sky->getComponent<SpriteRenderer>())->color = value;
    for (engine::Transform* child : sky->transform().children())
        Ref<SpriteRenderer>(child->gameObject().getComponent<SpriteRenderer>())->color = value;
}

Sequence Level4Thunder::Thunder() {
    const Color startColor = Ref<SpriteRenderer>(sky->getComponent<SpriteRenderer>())->color;
    while (!StopThunder) {
        co_await engine::seconds(random().range(4.0f, 6.0f));
        // The integer upper bound is exclusive, so this gives 1, 2 or 3 flashes.
        const int flashes = random().range(1, 4);
        AudioManager::SpawnSound(engine(), "thunder");
        for (int i = 0; i < flashes; ++i) {
            setSkyColor(Color::white());
            // If the flag was set during the preceding wait, the loop ends here; the restore after
            // it runs in the same step, so this white does not stay on the sky.
            if (StopThunder) break;
            co_await engine::seconds(0.1f);
            setSkyColor(startColor);
            if (StopThunder) co_return;
            co_await engine::seconds(random().range(0.1f, 0.2f));
        }
        setSkyColor(startColor);
    }
}

void Level4Thunder::reflect(engine::TypeBuilder<Level4Thunder>& t) {
    t.field("sky", &Level4Thunder::sky)
        .field("StopThunder", &Level4Thunder::StopThunder)
        .sequence("Thunder", &Level4Thunder::Thunder);
}

}  // namespace game
