#pragma once
// The scenes of tests/fixtures/intro with the game's components and real physics, HUD and audio:
// a boss arena with everything the introductions address, and an area with its own ambience.

#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/game_object.h"
#include "tests/support/scenario.h"

namespace intro_fixture {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kSecond = 60;

class IntroScene : public ::testing::Test {
protected:
    IntroScene();
    void SetUp() override;
    void TearDown() override;

    /// Loads `scene`, gives the songs, the ambience and the sounds clips of a minute, runs a frame.
    void load(std::string_view scene);
    /// The object at `path` ("Interface/HUD/DPad"), active or not.
    engine::GameObject& at(std::string_view path);
    /// Live children of the sound catalogue's object named after the sound `name`.
    int playing(std::string_view sound);

    testing_support::Scenario s;
};

}  // namespace intro_fixture
