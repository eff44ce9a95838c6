#pragma once
// The in-level HUD's controller: the d-pad and action buttons that drive the player, showing and
// hiding the whole HUD for scripted scenes, and the pause, death and level-title screens. When the
// app loses focus or goes to the background during live play, it opens the pause panel, which
// stays open until the player resumes.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/hud/hud_image.h"
#include "engine/reflect/registry.h"

namespace game {

class PlayerHPManager;
class PlayerMovement;

class UIManager : public engine::Component {
public:
    /// Resting alpha of the d-pad images while the HUD is shown.
    static constexpr float kDPadRestAlpha = 0.6509804f;
    /// Alpha of a released d-pad image; a pressed one fades towards 0.
    static constexpr float kDPadReleasedAlpha = 0.627451f;

    /// True while the pause panel is open and from the start of the death screen until the next
    /// level start (the follow camera clears it). Survives scene loads; one-shot sounds read it.
    static bool IsPaused;

    // Controls.
    engine::Ref<engine::GameObject> Player;  ///< Found by the name "Player" when missing.
    engine::Ref<engine::GameObject> DPad;    ///< Child 0: the left button's image, child 1: the right.
    engine::Ref<engine::GameObject> V;       ///< Overlay switched on at start.
    engine::Ref<engine::GameObject> Attack_0Button;
    engine::Ref<engine::GameObject> Attack_1Button;
    engine::Ref<engine::GameObject> GlidingButton;
    bool ActiveAttacks = false;  ///< The attack buttons have been unlocked.
    bool ActiveGliding = false;  ///< The glide button has been unlocked.
    engine::Ref<PlayerHPManager> _pHPm;

    // Screens.
    engine::Ref<engine::GameObject> PausePanel;
    engine::Ref<engine::GameObject> AnimatedCircle;  ///< Its animator's bool "Anim" is true while paused.
    engine::Ref<engine::GameObject> ACTText;         ///< The level caption (a HudText).
    /// Entry n (0..5): the hieroglyph image of level n; entry 6: the death image.
    std::vector<engine::Ref<engine::GameObject>> Hieroglyps;
    bool dontShowH = false;               ///< Skips the level title.
    bool HieroglypScaleStopping = false;  ///< Tells a running HieroglypScale to restore and end.

    void start() override;

    // HUD buttons. Every handler does nothing while a rewind plays.
    void leftDPadEvent(bool pressed);
    void rightDPadEvent(bool pressed);
    void jump();
    /// A jump key or button held since an earlier frame: jumps only once the player has control
    /// back from a landing (PlayerMovement::holdJump).
    void holdJump();
    void gliding();
    void attack_0();
    void attack_1();

    /// Shows (true) or hides (false) every direct child of this object. Hiding also takes the
    /// d-pad's hold off the player; showing restores the d-pad's resting look.
    void SetAllUI(bool value);
    void SetActiveAttackButtons();
    void SetActiveGlidingButton();
    /// Whether the HUD is shown: the active flag of this object's child 0.
    bool isActive() const;
    /// Buttons call it on click; it does nothing.
    void ClickSound();

    void Pause(bool isPause);
    void GoToMenu();
    void StartDeathScreen();
    void StartHieroglyphShowing();

    /// Sets `obj`'s colour to white at alpha `origin`, then moves the alpha towards `target` by
    /// one unit per scaled second, checking at the end of every frame, and lands on `target`.
    engine::Sequence fade(engine::Ref<engine::HudImage> obj, float target, float origin);
    engine::Sequence DeathScreenEvent();
    engine::Sequence HieroglyphShowingEvent();
    /// Grows `_h` by 0.05 per scaled second on every axis until HieroglypScaleStopping, then
    /// puts its scale back.
    engine::Sequence HieroglypScale(engine::Ref<engine::GameObject> _h);
    engine::Sequence LoadMenuEvent();
    /// Waits (in frames, whatever the time scale) until the transition cover has gone, then
    /// pauses if the level is still in live play: the focus-loss pause deferred.
    engine::Sequence pauseWhenUncovered();
    /// Pauses live play now, or as soon as the transition cover has lifted (a pause under the
    /// cover would freeze it over the panel). For the app losing focus and for the pause key.
    void pauseLivePlay();

    static void reflect(engine::TypeBuilder<UIManager>& t);

private:
    /// The player's object, looked up by name when the reference is empty.
    engine::Ref<engine::GameObject> player();
    engine::Ref<PlayerMovement> movement();
    void dPad(int child, float axis, bool pressed);
    /// Playing with the HUD shown: not paused, not dying, no scripted scene or rewind.
    bool livePlay() const;
    /// Hieroglyps[index]; throws engine::MissingReference past the list's end.
    engine::GameObject& hieroglyph(int index) const;
    /// Hides the shown level caption and glyphs while the pause panel is up, and shows them again.
    void setTitleAside(bool aside);

    std::vector<engine::Ref<engine::GameObject>> titleAside_;  ///< What the pause panel hid.
};

}  // namespace game
