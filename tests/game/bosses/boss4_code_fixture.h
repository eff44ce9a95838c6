#pragma once
// The scene of tests/fixtures/boss4code for boss 4's projectiles and silhouette: a floor, the
// player on it with his HP row under "Interface", the sound catalogue, and templates of a flight of
// crows, a fan of swords and a silhouette; played at 64 frames a second with the platform's
// systems, the music off.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/scenario.h"

namespace boss4_code {

inline constexpr float kFrame = 1.0f / 64.0f;
inline constexpr int kSecond = 64;

class Boss4Code : public ::testing::Test {
protected:
    Boss4Code();
    void SetUp() override;
    void TearDown() override;

    /// Live objects of that name, in creation order.
    std::vector<engine::GameObject*> live(std::string_view name);
    /// The points in the player's HP row.
    int points();
    void put(std::string_view name, float x);
    void putPlayer(float x) { put("Player", x); }

    testing_support::Scenario s;
};

}  // namespace boss4_code
