#include "game/scenes/level_event_trigger.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/scenes/level1.h"
#include "game/scenes/level3.h"

namespace game {

using engine::GameObject;
using engine::Ref;

void LevelEventTrigger::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Removed first: a scene that lacks the sky or the marks must not leave a trigger that fires
    // again on every entry.
    gameObject().setActive(false);
    if (levelID == 3) {
        Ref<GameObject> sky = world().find("Sky_Block");
        Ref<Level3>(sky->getComponent<Level3>())->setEnabled(true);
        Ref<GameObject>(world().find("Instructions"))->setActive(false);
    } else if (levelID == 1) {
        Ref<GameObject> sky = world().find("Sky_Block");
        Ref<Level1>(sky->getComponent<Level1>())->setEnabled(true);
    }
}

void LevelEventTrigger::reflect(engine::TypeBuilder<LevelEventTrigger>& t) {
    t.field("levelID", &LevelEventTrigger::levelID);
}

}  // namespace game
