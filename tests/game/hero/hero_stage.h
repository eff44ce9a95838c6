#pragma once
// The hero on the game's own content: the player template instanced as "Player" on ground
// made here, with the systems of a headless run (physics, animation, drawing), and no scene.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/player_combat.h"
#include "game/player/player_movement.h"
#include "tests/support/scenario.h"

namespace hero {

/// Seconds per frame.
inline constexpr float kDt = 1.0f / 60.0f;

/// Runs on a long flat floor whose top is at y = 0, the player standing at x = 0.
class HeroStage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Pieces of ground, each [from x, to x], with their tops at y = 0, and the player's feet on
    /// them at `playerX`. Runs until the player has started and stands on the ground.
    void build(const std::vector<std::pair<float, float>>& ground, float playerX);
    /// Runs frames until `condition` holds, at most `maxSeconds` of game time; false when it never did.
    bool waitFor(const std::function<bool()>& condition, float maxSeconds);
    /// Names of the objects now in the world whose name starts with `prefix`.
    std::vector<std::string> objectsNamed(std::string_view prefix);
    int layer(std::string_view name);
    /// Writes the last frame to $HERO_SHOTS/<name>.png when that variable names a folder, for a look.
    void keepScreenshot(const std::string& name);

    engine::Vec3 feet() const { return player->transform().position(); }

    testing_support::Scenario s{options()};
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;
    game::PlayerMovement* pm = nullptr;
    game::PlayerCombat* combat = nullptr;
    engine::Animator* anim = nullptr;
    engine::Rigidbody2D* body = nullptr;

private:
    static testing_support::Scenario::Options options();
};

}  // namespace hero
