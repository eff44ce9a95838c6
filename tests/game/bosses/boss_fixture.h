#pragma once
// What the boss tests share: the arenas of tests/fixtures/bosses running headless with every
// platform system at frames of 1/64 s (a binary fraction, so waits and fades land exactly; a test
// may pick another rate), the
// boss music playing at full volume, the log caught and the game's statics reset.

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/hud/hud_image.h"
#include "game/bosses/boss_data.h"
#include "game/enemies/enemy_hp_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/scenario.h"

namespace boss_fixture {

inline constexpr float kFrame = 1.0f / 64.0f;
inline constexpr int kSecond = 64;

class BossFight : public ::testing::Test {
public:
    /// Frames of `frame` real seconds (kFrame unless a test asks for another rate).
    explicit BossFight(float frame = kFrame);
    void TearDown() override;

    /// Loads `scene`, runs its first frame (every component started) and starts the boss music.
    void load(std::string_view scene);

    engine::GameObject& object(std::string_view path);
    game::BossData& boss();
    engine::Animator& animator(std::string_view name);
    /// The boss's health on its hit child.
    game::EnemyHPManager& health();
    /// Defeats the boss as a player's simple strike does: its last HP point goes.
    void defeat();
    /// Whether the HUD (the UIManager's children) is shown.
    bool hudShown();
    /// The boss music's source (child 1 of "Songs").
    engine::AudioSource& bossMusic();
    /// Boss 1's phase-change overlay.
    engine::HudImage& overlayImage();
    /// Icons left in the row at `path` (those destroyed this frame not counted).
    int icons(std::string_view path);
    /// Whether the death screen has begun (it switches the player's child 1 on).
    bool dying();
    /// Steps until `condition` holds; a test failure after `seconds` without it.
    void runUntil(const std::function<bool()>& condition, float seconds);
    /// Boss 1: the phase change played through, then the second defeat, up to the frame in
    /// which the quick-time prompt shows (or the finish starts, for a press given earlier).
    void openBoss1Window();

    const float frame;
    testing_support::LogCapture log;
    testing_support::Scenario s;
};

}  // namespace boss_fixture
