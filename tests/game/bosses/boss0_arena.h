#pragma once
// The first boss's arena on its own: the game's content with the scene of tests/fixtures/boss0
// added to it (a copy of the content folder made once per test process, so the scene meets the
// real templates, clips and art), played headless with the systems of a run on a 1280 x 720 screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/bosses/boss_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "game/player/player_hp_manager.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_dir.h"

namespace boss0_arena {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kSecond = 60;

class Boss0Arena : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// The arena scene afresh; its components start at the next step.
    void load();

    /// An object by path from its root, active or not; a test failure when missing.
    engine::GameObject& at(std::string_view path);
    float x(std::string_view name) { return at(name).transform().position().x; }
    engine::Animator& animator(std::string_view name) { return *at(name).getComponent<engine::Animator>(); }
    game::EnemyHPManager& health() { return *at("Boss0/Hit").getComponent<game::EnemyHPManager>(); }
    game::BossData& director() { return *at("Boss0").getComponent<game::BossData>(); }
    game::PlayerHPManager& playerHealth() { return *at("HUD/Stats/Bars/HP").getComponent<game::PlayerHPManager>(); }

    /// Puts the player on the ground at `where` and lets the physics report what he now touches.
    void putPlayerAt(float where);
    /// Wakes the boss without his introduction, with the player counted in his arena.
    void wakeBoss();
    void press(engine::Key key, int frames);
    bool waitFor(const std::function<bool()>& condition, float seconds);

    std::unique_ptr<testing_support::Scenario> s;

private:
    static testing_support::TempDir* content_;  ///< The content with the arena scene.
};

}  // namespace boss0_arena
