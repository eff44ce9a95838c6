#pragma once
// The keys a desktop player needs beyond the ones the player reads itself (arrows to run, Space
// and Backspace to strike): Up or Enter jumps, Down glides and Escape opens or closes the pause
// panel. Enter is also a controller's A, which confirms on menus (HudNavigation) and must jump in
// play. The keys go through the HUD's own handlers, so a key's press does exactly what its button
// does, and only while the HUD is shown: when a scripted scene hides the buttons, the keys stop
// too, and on the open pause panel the arrows and Enter are the panel's.

#include "engine/core/component.h"
#include "engine/reflect/registry.h"

namespace game {

class UIManager;

class KeyboardControls : public engine::Component {
public:
    void start() override;
    /// Up or Enter pressed jumps (as the HUD's button does), held it jumps again each time the
    /// player has control back (as the vertical axis does); Down pressed glides; Escape toggles
    /// pause. A tap shorter than a frame counts as held for that frame (engine::Input),
    /// and the frame's presses act in the order they came.
    void update() override;

    static void reflect(engine::TypeBuilder<KeyboardControls>& t);

private:
    engine::Ref<UIManager> _ui;
};

}  // namespace game
