#pragma once
// Boss 2 of plain shapes on the game's content (tests/fixtures/boss2): the game's content copied
// once per suite with the fixture's scene, clips, controllers and templates added, played headless
// with the systems of a run. The brain starts awake; its attack timer is far off until a test
// brings it near.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/bosses/boss2_hp_manager.h"
#include "game/bosses/boss_2.h"
#include "game/bosses/boss_data.h"
#include "game/enemies/enemy_data.h"
#include "tests/support/content_with_scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/scenario.h"

namespace boss2_arena {

inline constexpr float kDt = 1.0f / 64.0f;
inline constexpr int kSecond = 64;

class Boss2Arena : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// The arena afresh, with the random source seeded by `seed`; its components have started.
    void load(std::uint64_t seed = 1);

    engine::GameObject& at(std::string_view path);
    game::Boss_2& brain() { return *at("Boss2").getComponent<game::Boss_2>(); }
    game::EnemyData& data() { return *at("Boss2").getComponent<game::EnemyData>(); }
    game::Boss2HPManager& health() { return *at("Boss2").getComponent<game::Boss2HPManager>(); }
    game::BossData& director() { return *at("Boss2").getComponent<game::BossData>(); }
    engine::Animator& animator(std::string_view path) { return *at(path).getComponent<engine::Animator>(); }

    /// Puts the player at x on the ground and the boss `d` units to the left of him (d = player x -
    /// boss x), at its resting height, its bob from the start.
    void standApart(float d);
    /// The camera held still, so that each jolt shows as a move of its own.
    void holdCamera();
    /// Steps one frame at a time for `seconds`, calling `each` after every frame.
    void run(float seconds, const std::function<void()>& each);

    /// Sounds named `name` that started during the frames watched by `watchSounds`.
    int soundsHeard(std::string_view name) const;
    /// Call after every frame to take note of the sounds that started in it.
    void watchSounds();

    testing_support::LogCapture log;
    std::unique_ptr<testing_support::Scenario> s;

private:
    std::vector<std::pair<std::string, engine::Handle>> heard_;
    static testing_support::ContentWithScene* content_;
};

}  // namespace boss2_arena
