#pragma once
// What the player is pressing this frame. The platform layer (desktop, replay, tests) writes it at
// the start of each frame; game code only reads it.

#include <bitset>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// The keys the game reads. The platform maps its own key codes onto these.
enum class Key { Left, Right, Up, Down, Space, Backspace, Escape, Enter, Interact, Count };

/// A finger or the mouse, on the screen. Every finger is its own pointer, so one thumb can
/// hold the d-pad while the other taps a button.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int pointer = 0;  ///< Stable from Down to Up/Cancel; the mouse is pointer -1.
    Vec2 position;    ///< Screen pixels, origin at the top left.
    bool operator==(const PointerEvent&) const = default;
};

class Input {
public:
    /// True while the key is held (sampled every frame, not only on the press). A key pressed and
    /// let go again before the frame reads it counts as held for that one frame and as let go in
    /// the next, so a quick tap is never lost however long the frame.
    bool isHeld(Key k) const { return held_[index(k)]; }
    /// True in the frame the key went down; also for a key let go and pressed again within one
    /// frame, which isHeld sees as held all along.
    bool wasPressed(Key k) const { return pressed_[index(k)]; }
    /// True in the frame the key went up.
    bool wasReleased(Key k) const { return !held_[index(k)] && previous_[index(k)]; }
    /// This frame's key presses in the order they happened, a key twice when it was tapped twice.
    /// Valid until the next frame.
    const std::vector<Key>& keyPresses() const { return presses_; }

    /// A named axis of the on-screen controls (such as "Vertical"), in [-1, 1]; 0 when never set.
    float axis(std::string_view name) const;

    /// This frame's pointer events, in the order they happened. Valid until the next frame.
    const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }

    // Written by the platform layer (or a replay, or a test).
    /// The device's key went down or up. A press is added to keyPresses(); a release of a key
    /// pressed in this same frame takes effect at the next beginFrame().
    void setHeld(Key k, bool held);
    void setAxis(std::string_view name, float value);
    void addPointerEvent(const PointerEvent& e) { pointers_.push_back(e); }
    /// Called once at the start of each frame, before the platform writes the new state:
    /// held keys and axes carry over (taps of the last frame are let go), presses and pointer
    /// events do not.
    void beginFrame();
    void releaseAll();
    /// Every named axis with its value, for recording.
    const std::map<std::string, float, std::less<>>& axes() const { return axes_; }
    /// Held keys as bits (bit i = Key i), as the game sees them this frame, for recording.
    unsigned long heldBits() const { return held_.to_ulong(); }
    /// Sets every key at once, as setHeld would one after the other in key order.
    void setHeldBits(unsigned long bits);
    /// Puts `presses` in place of this frame's presses: a replay that recorded their order (and
    /// the re-presses of held keys) gives them back exactly. Every key in it must be held.
    void setKeyPresses(const std::vector<Key>& presses);

private:
    using Bits = std::bitset<static_cast<std::size_t>(Key::Count)>;
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    Bits held_;      ///< What the game sees as held this frame.
    Bits previous_;  ///< held_ of the frame before.
    Bits down_;      ///< What the devices hold now; held_ without this frame's finished taps.
    Bits pressed_;   ///< Keys with a press in this frame.
    std::vector<Key> presses_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<PointerEvent> pointers_;
};

}  // namespace engine
