/*
 * Provides three cutscene sequences that log a warning and finish without playing anything. Each
 * event passes its own name to notBuilt and then returns, and reflect exposes the prop lists and
 * colours, which none of the events reads.
 */
#include "game/scenes/scene_manager.h"

#include <string>

#include "engine/core/log.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Sequence;

namespace {

/// What a cutscene that is not written yet does: says so once, and ends.
void notBuilt(const SceneManager& manager, const char* cutscene) {
    // The key holds the cutscene's name but not the object's, so two managers running event_0
    // share "SceneManager.event_0".
    engine::log::once(std::string("SceneManager.") + cutscene, engine::log::Level::Warning,
                      "SceneManager on '" + manager.gameObject().name() + "': the cutscene " + cutscene +
                          " is not built yet; it ends at once");
}

}  // namespace

Sequence SceneManager::event_0(Ref<GameObject>, Ref<GameObject>) {
    notBuilt(*this, "event_0");
    // co_return makes this function a coroutine, so the caller gets a Sequence that ends without
    // waiting.
    co_return;
}

Sequence SceneManager::event_1(Ref<GameObject>, Ref<GameObject>) {
    notBuilt(*this, "event_1");
    co_return;
}

Sequence SceneManager::event_2(Ref<GameObject>, Ref<GameObject>) {
    notBuilt(*this, "event_2");
    co_return;
}

void SceneManager::reflect(engine::TypeBuilder<SceneManager>& t) {
    t.field("other_0", &SceneManager::other_0)
        .field("other_1", &SceneManager::other_1)
        .field("other_2", &SceneManager::other_2)
        .field("other_3", &SceneManager::other_3)
        .field("blue", &SceneManager::blue)
        .field("purple", &SceneManager::purple)
        .field("LakeLighted", &SceneManager::LakeLighted)
        .field("BGLighted", &SceneManager::BGLighted);
}

}  // namespace game
