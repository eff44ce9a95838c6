/*
 * Lays out a row of copies of the first child at start, then blinks each copy's box collider.
 * start checks its two inputs, the child to copy and the parent of particle, and logs and stops if
 * either is absent. For every copy it places it runs goEnabledSwitcher as a sequence of its own,
 * so the copies' waits overlap instead of adding up.
 */
#include "game/scenery/level4_rain.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

engine::BoxCollider2D* boxOf(GameObject& object) { return object.getComponent<engine::BoxCollider2D>(); }

}  // namespace

void Level4Rain::start() {
    const std::string where = "Level4Rain on \"" + gameObject().name() + "\"";
    if (transform().children().empty()) {
        engine::log::once(where + "/template", engine::log::Level::Error, where + ": no child to copy");
        return;
    }
    engine::Transform* origin = particle ? particle->transform().parent() : nullptr;
    if (!origin) {
        engine::log::once(where + "/particle", engine::log::Level::Error,
                          where + ": particle is unset or has no parent; no rain laid out");
        return;
    }
    const GameObject& original = transform().child(0).gameObject();
    const engine::Vec3 from = origin->position();
    // Counting from 1 leaves the origin itself free: with from.x 10, particleLength 4 and amount 3
    // the copies stand at x 14, 18 and 22. An amount of 0 or less lays nothing.
    for (int i = 1; i <= amount; ++i) {
        GameObject* copy = engine().instantiateCopy(
            original, engine::Vec3(from.x + particleLength * static_cast<float>(i), from.y, 0.0f), 0.0f, &transform());
        if (!copy) {
            engine::log::once(where + "/copy", engine::log::Level::Error,
                              where + ": its first child is not an object of the scene file; no rain laid out");
            return;
        }
        if (!copy->transform().children().empty()) copy->transform().child(0).gameObject().setActive(false);
        startSequence(goEnabledSwitcher(Ref<GameObject>(copy)), "goEnabledSwitcher");
    }
}

engine::Sequence Level4Rain::goEnabledSwitcher(Ref<GameObject> copy) {
    if (!copy) co_return;
    if (auto* box = boxOf(*copy)) box->setEnabled(false);
    co_await engine::seconds(0.01f);
    // The copy may have gone meanwhile (a scene change).
    if (!copy) co_return;
    // The collider is looked up again rather than kept from before the wait, since a raw pointer
    // could outlive it.
    if (auto* box = boxOf(*copy)) box->setEnabled(true);
}

void Level4Rain::reflect(engine::TypeBuilder<Level4Rain>& t) {
    t.field("amount", &Level4Rain::amount)
        .field("particle", &Level4Rain::particle)
        .field("particleLength", &Level4Rain::particleLength);
}

}  // namespace game
