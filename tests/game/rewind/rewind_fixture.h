#pragma once
// What the rewind's tests share: the scene of tests/fixtures/rewind/scenes/Rewind.json added to a
// copy of the game's content (the real player, HUD, camera, brute, pickups and overlay), played
// headless with the systems of a run at 60 frames a second, the game's statics reset around it.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/core/game_object.h"
#include "game/player/player_hp_manager.h"
#include "game/player/player_movement.h"
#include "game/player/stamina_controller.h"
#include "game/rewind/rewind_controller.h"
#include "game/ui/ui_manager.h"
#include "tests/support/content_with_scene.h"
#include "tests/support/scenario.h"

namespace rewind_fixture {

inline constexpr float kDt = 1.0f / 60.0f;

class Rewind : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// An object by path from its root, active or not; throws (a test failure) when missing.
    engine::GameObject& at(std::string_view path);
    /// Objects of that name in the world, not being destroyed.
    int count(std::string_view name);
    /// HP pickups lying in the world (the HUD's points share their name).
    int pickups();
    /// Points of the HP row that are not being destroyed.
    int rowPoints();
    /// Steps until the rewind has played out; false when it still plays after `maxFrames`.
    bool playOut(int maxFrames = 1200);
    /// The record of `object`, or nullptr.
    const game::RecordObject* recordOf(const engine::GameObject& object);

    std::unique_ptr<testing_support::Scenario> s;
    game::RewindController* recorder = nullptr;
    game::PlayerHPManager* hp = nullptr;
    game::StaminaController* stamina = nullptr;
    game::UIManager* ui = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;

private:
    static testing_support::ContentWithScene* content_;
};

}  // namespace rewind_fixture
