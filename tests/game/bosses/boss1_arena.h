#pragma once
// The reaper's arena on its own: the game's content with the scene of tests/fixtures/boss1 added
// to it (a copy of the content folder made once per test process, so the scene meets the real
// templates, clips and art), played headless with the systems of a run on a 1280 x 720 screen,
// and a player's plan that fights him.

#include <gtest/gtest.h>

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

namespace boss1_arena {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kSecond = 60;

class Boss1Arena : public ::testing::Test {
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
    std::string state(std::string_view name) { return animator(name).currentStateName(); }
    game::EnemyHPManager& health() { return *at("Boss1/Hit").getComponent<game::EnemyHPManager>(); }
    game::BossData& director() { return *at("Boss1").getComponent<game::BossData>(); }
    game::PlayerHPManager& playerHealth() { return *at("HUD/Stats/Bars/HP").getComponent<game::PlayerHPManager>(); }
    /// Whether he is in one of his attacks (a wind-up or its blow).
    bool winding() { return state("Boss1").rfind("Attack_", 0) == 0; }

    /// Puts the player on the ground at `where` and lets the physics report what he now touches.
    void putPlayerAt(float where);
    /// The arena as an ordinary one, so that walking in starts no introduction.
    void ordinaryArena();
    /// Opens the fight as his introduction does, without it: he stands at `where`, shown, with his
    /// health and bar, his brain on and the player counted in his arena.
    void wakeBoss(float where);
    void press(engine::Key key, int frames);
    bool waitFor(const std::function<bool()>& condition, float seconds);
    /// A player's plan against him, played until `done` holds or `seconds` have passed: wait at a
    /// distance; when he winds up a blow close by, glide through him; otherwise face him and
    /// strike, the special combo while his defence stands, the simple one after. Counts glides.
    bool fight(const std::function<bool()>& done, float seconds, int* glides = nullptr);

    std::unique_ptr<testing_support::Scenario> s;

private:
    static testing_support::TempDir* content_;  ///< The content with the arena scene.
};

}  // namespace boss1_arena
