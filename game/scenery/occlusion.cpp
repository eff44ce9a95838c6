/*
 * Switches chosen parts of an object on while the camera's tagged trigger overlaps it and off
 * otherwise. start and both trigger callbacks go through show, and the flags decide which parts it
 * touches.
 */
#include "game/scenery/occlusion.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/raven.h"

namespace game {

namespace {

/// The camera's view area carries the tag; nothing else switches decoration.
bool isCamera(const engine::Collider& other) { return other.gameObject().compareTag("MainCamera"); }

}  // namespace

void Occlusion::start() { show(false); }

void Occlusion::onTriggerEnter(engine::Collider& other) {
    if (isCamera(other)) show(true);
}

void Occlusion::onTriggerExit(engine::Collider& other) {
    if (isCamera(other)) show(false);
}

// The children are deactivated but not the object itself, which stays active so that its trigger
// can still report the camera coming back. Parts whose flag is false keep whatever state they had.
void Occlusion::show(bool on) {
    engine::GameObject& go = gameObject();
    if (disableGOs)
        for (engine::Transform* child : go.transform().children()) child->gameObject().setActive(on);
    // From here on, a set flag requires the matching component on this object.
    if (disableAnim) engine::Ref<engine::Animator>(go.getComponent<engine::Animator>())->setEnabled(on);
    if (disableSR) engine::Ref<engine::SpriteRenderer>(go.getComponent<engine::SpriteRenderer>())->setEnabled(on);
    if (disableBird) engine::Ref<Raven>(go.getComponent<Raven>())->setEnabled(on);
}

void Occlusion::reflect(engine::TypeBuilder<Occlusion>& t) {
    t.field("disableSR", &Occlusion::disableSR)
        .field("disableAnim", &Occlusion::disableAnim)
        .field("disableGOs", &Occlusion::disableGOs)
        .field("disableBird", &Occlusion::disableBird);
}

}  // namespace game
