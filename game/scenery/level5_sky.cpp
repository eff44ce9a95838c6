#include "game/scenery/level5_sky.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

engine::Sequence Level5Sky::Movement() {
    // A countdown by the frame's delta, the object moving in the same frame: at a low frame rate
    // the last frame still carries it its whole way, and it never outlives the five seconds.
    float left = 5.0f;
    while (true) {
        const float dt = time().deltaTime();
        left -= dt;
        transform().translate(engine::Vec3(1.0f, 80.0f, 0.0f) * dt);
        // Gone at the end of the frame the countdown runs out in, not one frame later.
        if (left <= 0.0f) break;
        co_await engine::nextFrame();
    }
    engine().destroy(gameObject());
}

void Level5Sky::reflect(engine::TypeBuilder<Level5Sky>& t) { t.sequence("Movement", &Level5Sky::Movement); }

}  // namespace game
