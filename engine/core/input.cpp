/*
 * Keeps what the devices hold apart from what the game sees this frame. beginFrame rolls the frame
 * over, then setHeld records changes. Axes persist until set again or cleared by releaseAll.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace engine {

void Input::setHeld(Key k, bool held) {
    const std::size_t i = index(k);
    if (held == down_[i]) return;
    down_[i] = held;
    if (held) {
        held_[i] = true;
        pressed_[i] = true;
        presses_.push_back(k);
    } else if (!pressed_[i]) {
        held_[i] = false;  // held since an earlier frame: the game has seen it, it goes now
    }
}

void Input::setHeldBits(unsigned long bits) {
    for (std::size_t i = 0; i < index(Key::Count); ++i) setHeld(static_cast<Key>(i), (bits >> i) & 1ul);
}

void Input::setKeyPresses(const std::vector<Key>& presses) {
    pressed_.reset();
    presses_.clear();
    // Keys not held are dropped, so a press never appears without its hold.
    for (Key k : presses)
        if (held_[index(k)]) {
            pressed_[index(k)] = true;
            presses_.push_back(k);
        }
}

void Input::beginFrame() {
    previous_ = held_;
    // After a tap within one frame held_ is 1 and down_ is 0; this copy lets the key go, and
    // wasReleased turns true.
    held_ = down_;
    pressed_.reset();
    presses_.clear();
    pointers_.clear();
}

void Input::releaseAll() {
    // previous_ is left alone, so keys held last frame read as released.
    held_.reset();
    down_.reset();
    pressed_.reset();
    presses_.clear();
    axes_.clear();
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(std::string_view name, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    auto it = axes_.find(name);
    if (it == axes_.end()) axes_.emplace(std::string(name), value);
    else it->second = value;
}

}  // namespace engine
