#include "game/ui/keyboard_controls.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "game/ui/ui_manager.h"

namespace game {

using engine::Key;

void KeyboardControls::start() { _ui = gameObject().getComponent<UIManager>(); }

void KeyboardControls::update() {
    UIManager* ui = _ui.get();
    if (!ui) return;
    const bool panelOpen = ui->PausePanel && ui->PausePanel->activeSelf();
    if (input().wasPressed(Key::Escape)) {
        // The death screen and the level title also hide the HUD; Escape only pauses live play
        // and only closes the panel it opened.
        if (panelOpen) ui->Pause(false);
        else ui->pauseLivePlay();
        return;
    }
    if (panelOpen || !ui->isActive()) return;
    // A jump key held since an earlier frame was down before anything pressed in this one; this
    // frame's presses follow in the order they came, so Down then Up glides (and the jump finds
    // the player gliding) where Up then Down jumps.
    const auto heldOn = [&](Key k) { return input().isHeld(k) && !input().wasPressed(k); };
    if (heldOn(Key::Up) || heldOn(Key::Enter)) ui->holdJump();
    // A copy: what a jump or a glide sets off may hold keys of its own, which adds presses.
    const std::vector<Key> presses = input().keyPresses();
    for (Key k : presses) {
        if (k == Key::Up || k == Key::Enter) ui->jump();
        else if (k == Key::Down) ui->gliding();
    }
}

void KeyboardControls::reflect(engine::TypeBuilder<KeyboardControls>&) {}

}  // namespace game
