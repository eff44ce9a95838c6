#pragma once
// The title screen's controller: New Game, Continue, the sound and music switches and Quit. It
// owns the settings keys of saved progress and starts the first or the saved level behind the
// transition cover.
//
// Settings keys (a key never written reads as 0 or ""):
//   "Started"    int     1 once a game has been started, 0 again when it is finished
//   "Sound"      int     0 sound effects on, 1 off (kept by New Game)
//   "Music"      int     0 music on, 1 off (kept by New Game)
//   "LastLevel"  string  the level scene to continue at, "0" .. "5"
//   "Death"      int     1 while a level reloads after the player's death

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/hud/hud_image.h"
#include "engine/reflect/registry.h"

namespace game {

class Menu : public engine::Component {
public:
    /// Alpha of a switch whose sound is on, and of one that is off.
    static constexpr float kSwitchOnAlpha = 1.0f;
    static constexpr float kSwitchOffAlpha = 0.4f;
    /// The level scene a new game starts at.
    static constexpr const char* kFirstLevel = "0";

    engine::Ref<engine::GameObject> ContinueButton;  ///< Shown only when "Started" is 1.
    engine::Ref<engine::HudImage> SoundButton;       ///< The sound effects switch.
    engine::Ref<engine::HudImage> MusicButton;       ///< The music switch.
    /// Hidden where the app cannot close itself (a browser tab); may be empty.
    engine::Ref<engine::GameObject> QuitButton;

    /// Fades away the cover that brought the player here, offers Continue when there is a game to
    /// continue, shows the switches and starts the menu music (the object "Music") when it is on.
    void start() override;

    // Buttons.
    /// Keeps the two switches, wipes every other key, stores a fresh game at level "0" and loads
    /// it behind the cover.
    void StartNewGame();
    /// Loads the level stored under "LastLevel" behind the cover (the first level when that names
    /// no scene of the project).
    void ContinueGame();
    /// Flip "Sound" (0 on, 1 off) and show it on the switch.
    void SetSound();
    /// Flip "Music", show it on the switch, and play the menu music from its start or stop it.
    void SetMusic();
    void Quit();
    /// Loads the scene named `v` at once (a developer's shortcut to a level).
    void LL(std::string v);
    /// Plays "click".
    void ClickSound();

    // Called by name AnimTimer seconds after the cover was shown.
    void LoadNewGame();
    void LoadLastLevel();

    /// Lowers the volume of the object "Music"'s source by one unit per scaled second, then stops it.
    engine::Sequence StopSound();

    static void reflect(engine::TypeBuilder<Menu>& t);

private:
    /// The menu music: the audio source of the scene object "Music".
    engine::Ref<engine::AudioSource> music();
    /// Shows the transition cover (when there is one) and calls `method` by name once it covers.
    void coverThen(const char* method);
    /// The switch's alpha for the stored value of its key.
    static void showSwitch(engine::HudImage& button, int off);
};

}  // namespace game
