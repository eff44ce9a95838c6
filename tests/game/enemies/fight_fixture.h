#pragma once
// What the fight's tests share: the scenes of tests/fixtures/fight running headless with every
// platform system, at frames of 1/64 s with one physics step per frame (a binary fraction, so
// fades and slides land exactly), sounds that can be counted, and the game's statics reset.

#include <gtest/gtest.h>

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody2d.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "tests/support/scenario.h"

namespace fight_fixture {

inline constexpr float kFrame = 1.0f / 64.0f;

class Fight : public ::testing::Test {
protected:
    Fight();
    void TearDown() override;

    /// Loads `scene` and gives the sound catalogue the clips the fight plays. The components
    /// start at the next step, so fields set in between are what they start with.
    void load(std::string_view scene);

    engine::GameObject& object(std::string_view name);
    /// The health on the enemy's hit child "Hit".
    game::EnemyHPManager& health(std::string_view enemy);
    engine::Animator& animator(std::string_view enemy);
    engine::Rigidbody2D& body(std::string_view enemy);
    game::EnemyData& data(std::string_view enemy);
    /// Puts an object at (x, 0) (the floor's top) and lets the physics see it there.
    void place(std::string_view name, float x);

    /// One-shot sounds of that name playing now.
    int sounds(std::string_view name);
    /// Objects of that name in the world, not being destroyed.
    int objects(std::string_view name);
    /// Icons left in a row (those destroyed this frame not counted).
    static int icons(const engine::GameObject& row);

    testing_support::Scenario s;
};

}  // namespace fight_fixture
