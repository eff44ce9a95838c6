#pragma once
// What the player's tests share: the level of tests/fixtures/game_player running with physics
// and animation, its player and HUD components at hand, and the static state of the game reset
// around every test.

#include <gtest/gtest.h>

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/player_combat.h"
#include "game/player/player_hp_accepter.h"
#include "game/player/player_hp_manager.h"
#include "game/player/player_movement.h"
#include "game/player/stamina_controller.h"
#include "tests/support/scenario.h"

namespace player_fixture {

/// Seconds per frame: one physics step per frame.
inline constexpr float kDt = 1.0f / 50.0f;

/// The game's components on the fixture level.
testing_support::Scenario::Options options();

/// Clears the statics that outlive scenes and engines (pause, rewind, sound catalogue, marker).
void resetStatics();

/// The level "Level" loaded and run until the player stands still on the ground.
class PlayerLevel : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs frames until `condition` holds, at most `maxSeconds` of game time; false when it never did.
    bool waitFor(const std::function<bool()>& condition, float maxSeconds = 3.0f);
    /// Frames until `condition` holds (at most `maxSeconds`), or -1.
    int framesUntil(const std::function<bool()>& condition, float maxSeconds = 3.0f);

    /// Creates the template at `path` on the player, so its trigger touches the player's collider
    /// at the next physics step.
    engine::GameObject& spawnAtPlayer(std::string_view path);
    /// Runs frames while the player is in the air, until it has landed and got control back.
    void landAndRecover();
    /// Lifts the player `height` units off the ground with no vertical velocity left.
    void lift(float height);
    /// Children of the HP row that are not being destroyed.
    int rowPoints() const;

    float x() const;
    float y() const;
    float stamina() const;
    void setStamina(float value);

    testing_support::Scenario s{options()};
    game::PlayerMovement* pm = nullptr;
    game::PlayerCombat* combat = nullptr;
    game::PlayerHPAccepter* accepter = nullptr;
    game::StaminaController* sc = nullptr;
    game::PlayerHPManager* hp = nullptr;
    engine::Animator* anim = nullptr;
    engine::Rigidbody2D* body = nullptr;
};

}  // namespace player_fixture
