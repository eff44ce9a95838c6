#pragma once
// What the player is pressing this frame. The platform layer (desktop, replay, tests) writes it at
// the start of each frame; game code only reads it.

#include <bitset>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// The keys the game reads. The platform maps its own key codes onto these.
enum class Key { Left, Right, Up, Down, Space, Backspace, Escape, Enter, Count };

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

    // Written by the platform layer.
    void setHeld(Key k, bool held) { held_[index(k)] = held; }
    void setAxis(std::string_view name, float value);
    /// Called once at the start of each frame, before the platform writes the new state.
    void beginFrame() { previous_ = held_; }
    void releaseAll() { held_.reset(); axes_.clear(); }

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    std::bitset<static_cast<std::size_t>(Key::Count)> held_, previous_;
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace engine
