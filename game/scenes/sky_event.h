#pragma once
// What the sky events of levels 1 and 3 share: the sky's colour, passed on to its two child
// sprites, and the attack wave that sweeps in from the right of the camera.

#include "engine/content/template_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game::sky_event {

/// The colour of the sprite on `script`'s object (the sky).
engine::Color colour(const engine::Component& script);
/// Gives the sky `c` and its children 0 and 1 the same colour in the same frame.
void paint(const engine::Component& script, engine::Color c);
/// Adds (dr, dg, db) to the sky's colour and paints it; returns the new colour.
engine::Color shift(const engine::Component& script, float dr, float dg, float db);
/// The wave's sound, the wave itself 60 units right of the main camera (z + 1), and a random
/// shake of up to 1 unit each way on the scene's camera. Returns the wave.
engine::Ref<engine::GameObject> launchWave(engine::Component& script, const engine::TemplateRef& wave);
/// Moves the wave 60 units a second to the left at the main camera's height.
void carryWave(const engine::Component& script, const engine::Ref<engine::GameObject>& wave, float dt);

}  // namespace game::sky_event
