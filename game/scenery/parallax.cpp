#include "game/scenery/parallax.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

void Parallax::start() {
    if (engine::Camera* camera = world().findObjectOfType<engine::Camera>()) cam = &camera->gameObject();
    parallaxEffectY = std::fabs(parallaxEffect) * 0.5f;
    startPos = transform().position().xy();
    if (!dontTemp && length == 0.0f)
        length = engine::Ref<engine::SpriteRenderer>(gameObject().getComponent<engine::SpriteRenderer>())
                     ->worldBounds()
                     .width;
    startSequence(parallaxEvent(), "parallaxEvent");
}

engine::Sequence Parallax::parallaxEvent() {
    for (;;) {
        camPos = cam->transform().position().xy();
        transform().setPosition(
            Vec3(camPos.x * parallaxEffect + startPos.x, startPos.y - camPos.y * parallaxEffectY, 0.0f));
        if (!dontTemp) {
            // Where the camera is in the layer's own frame: one length past the reference either
            // way moves the reference along, one step a frame.
            const float d = camPos.x * (1.0f - parallaxEffect);
            if (d > startPos.x + length) startPos.x += length;
            else if (d < startPos.x - length) startPos.x -= length;
        }
        // Real frames, not scaled time: the layer keeps up with the camera while the game is paused.
        co_await engine::nextFrame();
    }
}

void Parallax::reflect(engine::TypeBuilder<Parallax>& t) {
    t.field("startPos", &Parallax::startPos)
        .field("camPos", &Parallax::camPos)
        .field("cam", &Parallax::cam)
        .field("parallaxEffect", &Parallax::parallaxEffect)
        .field("length", &Parallax::length)
        .field("dontTemp", &Parallax::dontTemp)
        .field("firstPlan", &Parallax::firstPlan)
        .field("parallaxEffectY", &Parallax::parallaxEffectY)
        .sequence("parallaxEvent", &Parallax::parallaxEvent);
}

}  // namespace game
