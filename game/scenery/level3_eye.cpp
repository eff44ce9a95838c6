#include "game/scenery/level3_eye.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenery/procedural_eyes.h"

namespace game {

using engine::Sequence;
using engine::Vec3;

void Level3Eye::start() {
    engine::Random& dice = random();
    const float r = dice.range(0.0f, 1.0f);
    const float g = dice.range(0.0f, 1.0f);
    const float b = dice.range(0.0f, 1.0f);
    engine::Ref<engine::SpriteRenderer>(pupil->getComponent<engine::SpriteRenderer>())->color = {r, g, b, 1.0f};
    const float size = dice.range(0.8f, 1.6f);
    const Vec3 scale = pupil->transform().localScale();
    pupil->transform().setLocalScale({size, size, scale.z});
}

void Level3Eye::onEnable() { startSequence("moving"); }

void Level3Eye::onDisable() {
    stopSequence("moving");
    // Left running, the twitch would carry a disabled eye's pupil off by a nudge at a time.
    stopSequence("pupilTremor");
}

Sequence Level3Eye::moving() {
    player_ = world().find("Player");
    startSequence("pupilTremor");
    for (;;) {
        // An eye made before the player (one in the camera's sky, early in the scene) finds him
        // once he is there; its twitches would otherwise carry the pupil off for good.
        if (!player_) player_ = world().find("Player");
        if (player_ && pupil) {
            const Vec3 toPlayer = player_->transform().position() - transform().position();
            const engine::Vec2 aim = clampLength(toPlayer.xy(), kReach);
            pupil->transform().setLocalPosition({aim.x, aim.y, 0.0f});
        }
        co_await engine::realSeconds(0.0f);
    }
}

Sequence Level3Eye::pupilTremor() {
    for (;;) {
        engine::Transform& t = pupil->transform();
        startPoint = t.localPosition().xy();
        t.setLocalPosition(t.localPosition() + Vec3{kTwitch, kTwitch, 0.0f});
        co_await engine::seconds(random().range(0.1f, 1.0f));
    }
}

void Level3Eye::reflect(engine::TypeBuilder<Level3Eye>& t) {
    t.field("pupil", &Level3Eye::pupil)
        .field("startPoint", &Level3Eye::startPoint)
        .field("maxZFar", &Level3Eye::maxZFar)
        .field("prevPos", &Level3Eye::prevPos)
        .sequence("moving", &Level3Eye::moving)
        .sequence("pupilTremor", &Level3Eye::pupilTremor);
}

}  // namespace game
