#include "game/ui/keyboard_controls.h"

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
    if (input().isHeld(Key::Up) || input().isHeld(Key::Enter)) ui->jump();
    if (input().wasPressed(Key::Down)) ui->gliding();
}

void KeyboardControls::reflect(engine::TypeBuilder<KeyboardControls>&) {}

}  // namespace game
