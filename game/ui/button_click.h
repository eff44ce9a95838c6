#pragma once
// The click of a button on a screen that pauses the game (the pause panel's Resume and Menu): the
// button's onPointerDown calls ClickSound, as the title screen's buttons call Menu.ClickSound, so
// the click sounds the moment the thumb lands. Unlike the game's other one-shot sounds it is
// heard while the game is paused; the sound switch still silences it.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class ButtonClick : public engine::Component {
public:
    /// Plays "click" (AudioManager::SpawnInterfaceSound).
    void ClickSound();

    static void reflect(engine::TypeBuilder<ButtonClick>& t);
};

}  // namespace game
