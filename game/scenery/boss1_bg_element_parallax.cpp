/*
 * Drifts an element in its parent's space and shades its children by a random depth. start fixes
 * the ends and the speed that update reads each frame, so it has to run first.
 */
#include "game/scenery/boss1_bg_element_parallax.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

void Boss1BGElementParallax::start() {
    engine::Transform& t = transform();
    startPos = t.localPosition().xy();
    endPos = startPos + t.up() * 10.0f;
    // The field is both bound and result: a content value of 3 becomes a speed between 1 and 3.
    ms = random().range(1.0f, ms);
    // Depth 0 (in front, full light) to 9 (furthest back, about 15% light).
    const int depth = random().range(0, 10);
    // Depth 5, for example, gives 1 - 120/255, about 0.53.
    const float c = 1.0f - 24.0f * static_cast<float>(depth) / 255.0f;
    for (engine::Transform* child : t.children()) {
        engine::SpriteRenderer& sprite =
            *engine::Ref<engine::SpriteRenderer>(child->gameObject().getComponent<engine::SpriteRenderer>());
        sprite.sortingOrder = -100 - depth;
        sprite.color = engine::Color{c, c, c, 1.0f};
    }
}

void Boss1BGElementParallax::update() {
    engine::Transform& t = transform();
    const Vec2 step = t.up() * (ms * time().deltaTime());
    Vec3 p = t.localPosition() + Vec3(step.x, step.y, 0.0f);
    // Compares heights alone, so the up direction must point upwards for the drift to run its
    // length.
    if (endPos.y - p.y < 0.001f) p = Vec3(startPos.x, startPos.y, 0.0f);
    t.setLocalPosition(p);
}

void Boss1BGElementParallax::reflect(engine::TypeBuilder<Boss1BGElementParallax>& t) {
    t.field("ms", &Boss1BGElementParallax::ms)
        .field("startPos", &Boss1BGElementParallax::startPos)
        .field("endPos", &Boss1BGElementParallax::endPos);
}

}  // namespace game
