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
enum class Key { Left, Right, Up, Down, Space, Backspace, Escape, Enter, Count };

/// A finger or the mouse, on the screen. Every finger is its own pointer, so one thumb can
/// hold the d-pad while the other taps a button.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int pointer = 0;   ///< Stable from Down to Up/Cancel; the mouse is pointer -1.
    Vec2 position;     ///< Screen pixels, origin at the top left.
    bool operator==(const PointerEvent&) const = default;
};

class Input {
public:
    /// True while the key is held (sampled every frame, not only on the press).
    bool isHeld(Key k) const { return held_[index(k)]; }
    /// True in the frame the key went down.
    bool wasPressed(Key k) const { return held_[index(k)] && !previous_[index(k)]; }
    /// True in the frame the key went up.
    bool wasReleased(Key k) const { return !held_[index(k)] && previous_[index(k)]; }

    /// A named axis of the on-screen controls (such as "Vertical"), in [-1, 1]; 0 when never set.
    float axis(std::string_view name) const;

    /// This frame's pointer events, in the order they happened. Valid until the next frame.
    const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }

    // Written by the platform layer (or a replay, or a test).
    void setHeld(Key k, bool held) { held_[index(k)] = held; }
    void setAxis(std::string_view name, float value);
    void addPointerEvent(const PointerEvent& e) { pointers_.push_back(e); }
    /// Called once at the start of each frame, before the platform writes the new state:
    /// held keys and axes carry over, pointer events do not.
    void beginFrame() {
        previous_ = held_;
        pointers_.clear();
    }
    void releaseAll() {
        held_.reset();
        axes_.clear();
    }
    /// Every named axis with its value, for recording.
    const std::map<std::string, float, std::less<>>& axes() const { return axes_; }
    /// Held keys as bits (bit i = Key i), for recording and replays.
    unsigned long heldBits() const { return held_.to_ulong(); }
    void setHeldBits(unsigned long bits) { held_ = decltype(held_)(bits); }

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    std::bitset<static_cast<std::size_t>(Key::Count)> held_, previous_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<PointerEvent> pointers_;
};

}  // namespace engine
