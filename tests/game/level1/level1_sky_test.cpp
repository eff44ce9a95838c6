// Level "1"'s red sky as a player meets it, on the game's own content with the systems of a
// headless run: the sky is idle until the wave's lesson ends or the player walks past the
// trigger behind it; then a wave crosses the screen every eleven seconds or so, which costs a
// player who stands a point and lets one who glides through it pass unharmed.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/player_hp_manager.h"
#include "game/scenes/level1.h"
#include "tests/game/level_run.h"

namespace {

using engine::GameObject;
using engine::Key;
using game_run::kSecond;

/// The wave's leading edge, from its origin (the crescent's left tip).
constexpr float kWaveEdge = 2.4f;

class Level1Sky : public level_run::LevelRun {
protected:
    Level1Sky() : LevelRun("1") {}

    float x() { return player().transform().position().x; }
    int hp() { return s.component<game::PlayerHPManager>("HP")->HP; }
    game::Level1& script() { return *at("Camera/Sky_Block").getComponent<game::Level1>(); }
    engine::Color skyColour() { return at("Camera/Sky_Block").getComponent<engine::SpriteRenderer>()->color; }
    GameObject* wave() { return s.find("AttackWave(Clone)"); }

    /// Runs right until the player is past `where`, then stands.
    void runTo(float where) {
        s.hold(Key::Right);
        ASSERT_TRUE(s.runUntil([&] { return x() > where; }, 10 * kSecond)) << "stopped at x = " << x();
        s.release(Key::Right);
        s.runFor(0.5f);
    }
};

TEST_F(Level1Sky, StaysIdleAndWhiteForAPlayerWhoNeitherTakesTheLessonNorWalksOn) {
    EXPECT_FALSE(script().enabled()) << "the script waits for the lesson or the trigger";
    s.runFor(15.0f);
    EXPECT_EQ(wave(), nullptr);
    EXPECT_FLOAT_EQ(skyColour().b, 1.0f);
    EXPECT_TRUE(at("Sky Trigger").activeSelf());
}

TEST_F(Level1Sky, WalkingPastTheLessonSwitchesTheSkyOnOnceAndItsSunAndCloudsTakeItsColour) {
    runTo(15.0f);
    EXPECT_TRUE(script().enabled());
    EXPECT_FALSE(at("Sky Trigger").activeSelf()) << "the trigger fires once";
    ASSERT_TRUE(s.runUntil([&] { return skyColour().b < 0.5f; }, 10 * kSecond)) << "the sky reddens";
    const engine::Color sky = skyColour();
    for (const char* child : {"Camera/Sky_Block/Sun", "Camera/Sky_Block/Clouds"}) {
        const engine::Color c = at(child).getComponent<engine::SpriteRenderer>()->color;
        EXPECT_FLOAT_EQ(c.g, sky.g) << child;
        EXPECT_FLOAT_EQ(c.b, sky.b) << child;
    }
    ASSERT_TRUE(s.runUntil([&] { return wave() != nullptr; }, 5 * kSecond)) << "the wave comes";
    // It comes from the right, out of view, at the camera's height.
    const float camera = at("Camera").transform().position().x;
    EXPECT_GT(wave()->transform().position().x, camera + 30.0f);
    EXPECT_NEAR(wave()->transform().position().y, at("Camera").transform().position().y, 0.2f);
    // The next one some eleven seconds later: the sky reddens every cycle.
    ASSERT_TRUE(s.runUntil([&] { return wave() == nullptr; }, 6 * kSecond)) << "a wave lasts five seconds";
    ASSERT_TRUE(s.runUntil([&] { return wave() != nullptr; }, 12 * kSecond)) << "a second wave";
}

TEST_F(Level1Sky, TheWaveLessonSwitchesTheSkyOnWithoutTheTrigger) {
    runTo(4.5f);
    ASSERT_TRUE(at("Instructions/InstructionMark/Prompt/Button").activeSelf()) << "the lesson's prompt shows";
    s.tap(Key::Interact);
    ASSERT_TRUE(s.runUntil([&] { return script().enabled(); }, 30 * kSecond)) << "the lesson ends";
    EXPECT_TRUE(at("Sky Trigger").activeSelf()) << "the trigger was not needed";
    EXPECT_FALSE(at("Instructions/InstructionMark").activeSelf()) << "the lesson is over for good";
    EXPECT_LT(x(), 13.0f) << "the player stands before the trigger";
    ASSERT_TRUE(s.runUntil([&] { return wave() != nullptr; }, 12 * kSecond)) << "the waves come";
}

// A player who stands loses a point to each wave; one who glides as it reaches him loses none, and
// the glide costs him one unit of stamina, which comes back before the next wave.
TEST_F(Level1Sky, TheWaveCostsAStandingPlayerAPointAndAGlidingOneNothing) {
    struct Case {
        const char* name;
        bool glide;
        int lost;
    };
    for (const Case c : {Case{"standing", false, 1}, Case{"gliding", true, 0}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(reload());
        runTo(17.0f);
        const int before = hp();
        ASSERT_TRUE(s.runUntil([&] { return wave() != nullptr; }, 12 * kSecond));
        bool glided = false;
        ASSERT_TRUE(s.runUntil(
            [&] {
                GameObject* w = wave();
                if (!w) return true;
                const float ahead = w->transform().position().x - kWaveEdge - x();
                if (glided) s.release(Key::Down);
                if (c.glide && !glided && ahead < 9.0f) {
                    s.hold(Key::Down);  // for one frame, as a tap
                    glided = true;
                }
                return w->transform().position().x < x() - 10.0f;
            },
            6 * kSecond));
        s.runFor(0.5f);
        EXPECT_EQ(before - hp(), c.lost);
    }
}

// Boss 1's introduction calms the sky: the loop stops, the sky whitens at the darkening's pace, and
// no wave comes through the fight, however long it lasts.
TEST_F(Level1Sky, TheBossIntroductionStopsTheWavesAndWhitensTheSky) {
    runTo(15.0f);
    ASSERT_TRUE(s.runUntil([&] { return skyColour().b < 0.5f; }, 10 * kSecond)) << "the sky reddens";
    // Into the boss arena while the sky is red: the introduction takes over.
    player().transform().setPosition({221.0f, 0.02f, 0});
    ASSERT_TRUE(s.runUntil([&] { return skyColour().b >= 1.0f; }, 6 * kSecond)) << "the sky whitens again";
    int waves = 0;
    bool had = wave() != nullptr;
    for (int i = 0; i < 30 * kSecond; ++i) {
        s.step();
        const bool now = wave() != nullptr;
        if (now && !had) ++waves;
        had = now;
        EXPECT_GE(skyColour().b, 1.0f);
        if (skyColour().b < 1.0f) break;
    }
    EXPECT_EQ(waves, 0) << "no wave in half a minute of the boss's arena";
}

}  // namespace
