#pragma once
// The animated cover that hides scene changes. Made in the menu scene, it survives every later
// load; everyone reaches it through Instance.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace game {

class TransitionController : public engine::Component {
public:
    /// The one surviving controller; empty until a menu scene's controller has started.
    static engine::Ref<TransitionController> Instance;

    /// The cover: an animator with the float "Type" and the bool "Showing", and a HudImage.
    engine::Ref<engine::GameObject> AnimatedTransition;
    int TransitionAmount = 0;  ///< Number of cover variants.
    static constexpr float kDefaultAnimTimer = 1.4f;
    float AnimTimer = kDefaultAnimTimer;  ///< Seconds callers wait between ShowTransition and loading.

    /// A second controller (a reloaded menu's copy) removes its own object; the first one is
    /// kept across loads and becomes Instance.
    void start() override;

    /// Instance's AnimTimer, or kDefaultAnimTimer while no controller has started (a level run on
    /// its own): how long a caller waits between showing the cover and loading.
    static float currentAnimTimer();

    /// Puts the cover on screen (on Instance) with a random variant. A fade still running is
    /// cut short, so the cover is opaque for the whole wait before the load.
    void ShowTransition();
    /// Fades the cover away (on Instance) over two seconds; the argument has no effect.
    void Fade(bool showInfo);
    engine::Sequence Fading();

    static void reflect(engine::TypeBuilder<TransitionController>& t);
};

}  // namespace game
