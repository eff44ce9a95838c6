#pragma once
// What the archer's, the arrow's and the raven's tests share: the scene of tests/fixtures/ranged
// running headless with every platform system, at frames of 1/64 s with one physics step per
// frame (so flights and timers land on exact multiples), sounds that can be counted, and the
// game's statics reset.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "tests/support/scenario.h"

namespace ranged_fixture {

inline constexpr float kFrame = 1.0f / 64.0f;

/// Frames covering `seconds` of game time, rounded to the nearest frame.
int frames(float seconds);

class Ranged : public ::testing::Test {
protected:
    Ranged();
    /// Loads "Ranged" and gives the sound catalogue the clips the ravens and the hits play; the
    /// components start at the next step.
    void SetUp() override;
    void TearDown() override;

    engine::GameObject& object(std::string_view name);
    template <class T>
    T& get(std::string_view name) {
        T* c = object(name).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(name));
        return *c;
    }
    engine::Animator& animator(std::string_view name) { return get<engine::Animator>(name); }
    float x(std::string_view name) { return object(name).transform().position().x; }

    /// Puts an object at (x, y) with its body at rest; the physics sees it there at the next step.
    void put(std::string_view name, float x, float y);
    /// The player standing at x (its feet on the floor).
    void putPlayer(float x) { put("Player", x, 1.0f); }
    /// The camera looking at x; it does not follow anybody here.
    void moveCamera(float x);

    /// Creates the template at `path` at (x, y).
    engine::GameObject& spawn(std::string_view path, float x, float y);
    /// One-shot sounds of that name playing now.
    int sounds(std::string_view name);
    /// Objects of that name in the world, not being destroyed.
    int objects(std::string_view name);
    /// The first object of that name not being destroyed, or nullptr.
    engine::GameObject* live(std::string_view name);
    /// Points left in the player's HP row (those destroyed this frame not counted).
    int points();

    testing_support::Scenario s;
};

}  // namespace ranged_fixture
