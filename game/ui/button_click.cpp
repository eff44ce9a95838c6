/*
 * Passes the press to the audio manager's interface-sound path and registers the handler by name.
 */
#include "game/ui/button_click.h"

#include "game/audio/audio_manager.h"

namespace game {

void ButtonClick::ClickSound() { AudioManager::SpawnInterfaceSound(engine(), "click"); }

void ButtonClick::reflect(engine::TypeBuilder<ButtonClick>& t) { t.method("ClickSound", &ButtonClick::ClickSound); }

}  // namespace game
