#pragma once
// The scene of tests/fixtures/scenery on a copy of the game's content (made once per test
// process), so the scenery components meet the real camera template, layers and art; played
// headless with the systems of a run. The camera follows nobody: the tests move it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/content_with_scene.h"
#include "tests/support/scenario.h"

namespace scenery_fixture {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kSecond = 60;

/// Counts the trigger areas that entered and left its own, by their object's name.
class TriggerEar : public engine::Component {
public:
    std::map<std::string, int> entered, left;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

class SceneryScene : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    /// Loads the scene afresh; its components start at the next step.
    void SetUp() override;
    void TearDown() override;

    /// An object by path from its root ("Ears/Zone"), active or not; a test failure when missing.
    engine::GameObject& at(std::string_view path);
    /// Puts the camera at (x, y), keeping its z.
    void moveCamera(float x, float y = 0.0f);
    engine::SpriteRenderer& sprite(std::string_view path) { return *at(path).getComponent<engine::SpriteRenderer>(); }
    float alpha(std::string_view path) { return sprite(path).color.a; }

    std::unique_ptr<testing_support::Scenario> s;

private:
    static testing_support::ContentWithScene* content_;  ///< The game's content with the scenery scene.
};

}  // namespace scenery_fixture
