#pragma once
// A background layer that moves with the camera by a factor (0 keeps it fixed in the world, 1
// carries it along) and against it vertically by half that factor; unless told not to, it wraps by
// whole steps of `length`, so that a layer whose pattern repeats every `length` units never ends.
// It follows in a sequence that waits real frames, so it keeps up with a camera moved while the
// game is paused.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/reflect/registry.h"
#include "engine/script/sequence.h"

namespace game {

class Parallax : public engine::Component {
public:
    engine::Vec2 startPos;                ///< The layer's reference position, moved by whole lengths.
    engine::Vec2 camPos;                  ///< The camera position last read.
    engine::Ref<engine::GameObject> cam;  ///< The scene's first camera, found at start.
    float parallaxEffect = 0.0f;          ///< Horizontal factor: 0 fixed in the world, 1 with the camera.
    float length = 0.0f;                  ///< Wrap width; 0 at start: the sprite's width.
    bool dontTemp = false;                ///< No wrapping (and no measuring).
    bool firstPlan = false;               ///< Carried for the content; nothing reads it.
    float parallaxEffectY = 0.0f;         ///< Vertical factor, |parallaxEffect| / 2, set at start.

    /// Finds the camera, takes the reference position, measures the length, starts parallaxEvent.
    void start() override;

    /// Every frame, also while paused: places the layer and wraps it at most one length.
    engine::Sequence parallaxEvent();

    static void reflect(engine::TypeBuilder<Parallax>& t);
};

}  // namespace game
