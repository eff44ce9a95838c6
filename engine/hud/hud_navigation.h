#pragma once
// A focus that the arrow keys move among the HudButtons below its object and that Enter or Space
// presses, so that a screen made for thumbs (the title menu, the pause panel) also works from a
// keyboard, and from a controller, whose d-pad, stick and A button arrive as those keys.
//
// The buttons are the HudButtons on this object and below it that are active in the hierarchy,
// enabled, interactable and laid out with an area on the screen. An arrow moves the focus to the
// nearest button whose centre lies that way, centre to centre, where a pixel off the line of the
// move counts twice a pixel along it; with none that way the focus stays where it is.
//
// Enter or Space (unless `spacePresses` is off) pressed holds the focused button as a finger does
// (HudButton::hold: its onPointerDown, such as the menu's click sound, fires at once), and letting
// go of the key releases it with a click (onPointerUp, then onClick); a tap shorter than a frame
// is held for that frame and clicks in the next, and one let go and pressed again within a frame
// clicks twice. Moving the focus, the button going, a pointer press or the app going to the
// background let go of it without a click. A key press reaches the button only where a finger on
// its middle would (HudSystem::buttonAt), so a cover or a pointer-blocking image over it stops
// both alike. The frame's presses act in the order they came (Input::keyPresses): Down then
// Enter within one frame moves the focus, then presses the button it moved to.
//
// The focus is hidden until a navigation key is pressed, and a pointer press hides it again, so
// that a touch player never sees it. The first arrow only shows it; Enter (or Space) shows it and
// presses at once the button it shows on (the default: `first`), so that the title screen starts
// a game with one key. It shows as the focused button's child named `marker` made active;
// content keeps those children inactive. When the focused button goes (hidden, switched off,
// destroyed) the focus moves to the nearest button left. Switching this component or its object
// off forgets the focus: the next time it starts again from `first`.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/hud/hud_button.h"
#include "engine/reflect/registry.h"

namespace engine {

class GameObject;

class HudNavigation : public Component {
public:
    /// Where the focus first shows. Empty: the top-most button (the left-most of those at the same
    /// height). When it cannot take the focus (hidden: Continue without a saved game), the usable
    /// button nearest to its place.
    Ref<HudButton> first;
    /// Name of the child of each button that shows the focus on it.
    std::string marker = "Focus";
    /// Whether Space presses as Enter does. Off on a screen over live play where Space is also a
    /// play key (the pause panel: the frozen player reads it too, and would strike on resuming).
    bool spacePresses = true;

    /// The button that has the focus, or nullptr while the focus is hidden. Valid for this frame.
    HudButton* focused() const { return shown_ ? focus_.get() : nullptr; }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void reflect(TypeBuilder<HudNavigation>& t);

private:
    struct Target {
        HudButton* button;
        Rect rect;  ///< Screen pixels, origin at the top left.
    };

    /// The buttons that can take the focus now, in hierarchy order.
    std::vector<Target> targets() const;
    /// The target of `button` among `targets`, or nullptr.
    static const Target* find(const std::vector<Target>& targets, const HudButton* button);
    /// The target whose centre is nearest to `at`, or nullptr when there are none.
    static const Target* nearestTo(Vec2 at, const std::vector<Target>& targets);
    /// The target to show the focus on first, or nullptr when there is none.
    const Target* startingTarget(const std::vector<Target>& targets) const;
    /// Moves the focus by the unit screen direction `way` (y down).
    void move(Vec2 way, const std::vector<Target>& targets);
    void focusOn(const Target& target);
    void hide();
    void showMarker(HudButton* button, bool shown);
    /// Holds the focused button for `key`, unless something lies over it.
    void press(Key key);
    /// Enter, or Space where it presses.
    bool confirms(Key key) const;
    void letGo(bool click);

    Ref<HudButton> focus_;  ///< Kept while hidden, so that the focus comes back where it was.
    Rect focusRect_;        ///< Where the focus was last seen, to hand it on when its button goes.
    bool shown_ = false;
    Ref<HudButton> pressed_;      ///< The button Enter or Space holds, if any.
    Key pressedBy_ = Key::Enter;  ///< The key that holds pressed_.
};

}  // namespace engine
