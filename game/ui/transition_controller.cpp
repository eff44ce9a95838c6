#include "game/ui/transition_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"

namespace game {

engine::Ref<TransitionController> TransitionController::Instance;

void TransitionController::start() {
    if (Instance && Instance.get() != this) {
        // A menu scene loaded again brings its own copy; the surviving cover keeps its state.
        engine().destroy(gameObject());
        return;
    }
    Instance = this;
    engine().keepAcrossLoads(gameObject());
}

float TransitionController::currentAnimTimer() {
    const TransitionController* t = Instance.get();
    return t ? t->AnimTimer : kDefaultAnimTimer;
}

void TransitionController::ShowTransition() {
    TransitionController& self = *Instance;
    // A fade left running (the menu's start fades the cover unseen for two seconds) would thin the
    // cover and then switch it off in the middle of the change it has to hide.
    if (self.isSequenceRunning("Fading")) {
        self.stopSequence("Fading");
        engine::Ref<engine::HudImage>(self.AnimatedTransition->getComponent<engine::HudImage>())->color =
            engine::Color::black();
    }
    self.AnimatedTransition->setActive(true);
    engine::Ref<engine::Animator> animator = self.AnimatedTransition->getComponent<engine::Animator>();
    animator->setFloat("Type", static_cast<float>(self.random().range(0, self.TransitionAmount)));
    animator->setBool("Showing", true);
}

void TransitionController::Fade(bool /*showInfo*/) { Instance->startSequence(Instance->Fading(), "Fading"); }

engine::Sequence TransitionController::Fading() {
    engine::Ref<engine::HudImage> image = AnimatedTransition->getComponent<engine::HudImage>();
    while (image->color.a > 0.0f) {
        image->color.a -= 0.5f * time().deltaTime();
        co_await engine::nextFrame();
    }
    AnimatedTransition->setActive(false);
    image->color = engine::Color::black();
}

void TransitionController::reflect(engine::TypeBuilder<TransitionController>& t) {
    t.field("AnimatedTransition", &TransitionController::AnimatedTransition)
        .field("TransitionAmount", &TransitionController::TransitionAmount)
        .field("AnimTimer", &TransitionController::AnimTimer)
        .method("ShowTransition", &TransitionController::ShowTransition)
        .method("Fade", &TransitionController::Fade)
        .sequence("Fading", &TransitionController::Fading);
}

}  // namespace game
