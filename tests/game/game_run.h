#pragma once
// Tests that play the game's own scenes as a player meets them: the game's content with the
// systems of a headless run on a chosen screen, the game's statics reset around each test, and
// a thumb on the HUD.

#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "tests/support/scenario.h"

namespace game_run {

/// Seconds per frame, and frames per second of game time.
inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kSecond = 60;

class GameRun : public ::testing::Test {
protected:
    /// A screen of `width` x `height` pixels, all of it safe.
    explicit GameRun(int width = 1280, int height = 720);
    void SetUp() override;
    void TearDown() override;

    /// An object by path from its root ("Screens/Title"), active or not; a test failure when missing.
    engine::GameObject& at(std::string_view path);
    /// The middle of a HUD element on the screen, found from its own layout.
    engine::Vec2 centreOf(std::string_view path);
    /// A finger down on the middle of a shown HUD element and up again a frame later.
    void tap(std::string_view path);

    testing_support::Scenario s;

private:
    int width_, height_;
};

}  // namespace game_run
