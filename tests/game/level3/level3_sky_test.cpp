// Level "3"'s white sky as a player meets it, on the game's own content with the systems of a
// headless run: the sky is idle until the wave's lesson ends or the player walks past the
// trigger behind it (which also takes the lesson away); then every cycle switches the rewind's
// recorder on, brightens the sky to white with its two companions, and sends a wave across the
// screen from the right; boss 3's introduction switches the recorder off, and the waves stop.

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/rewind/rewind_controller.h"
#include "game/scenes/level3.h"
#include "tests/game/level_run.h"

namespace {

using engine::GameObject;
using engine::Key;
using game_run::kSecond;

class Level3Sky : public level_run::LevelRun {
protected:
    Level3Sky() : LevelRun("3") {}

    float x() { return player().transform().position().x; }
    game::Level3& script() { return *at("Camera/Sky_Block").getComponent<game::Level3>(); }
    engine::Color skyColour() { return at("Camera/Sky_Block").getComponent<engine::SpriteRenderer>()->color; }
    GameObject* wave() { return s.find("AttackWave(Clone)"); }
    game::RewindController& recorder() { return *at("RewindController").getComponent<game::RewindController>(); }

    /// Runs right until the player is past `where`, then stands.
    void runTo(float where) {
        s.hold(Key::Right);
        ASSERT_TRUE(s.runUntil([&] { return x() > where; }, 10 * kSecond)) << "stopped at x = " << x();
        s.release(Key::Right);
        s.runFor(0.5f);
    }
};

TEST_F(Level3Sky, StaysIdleAndPaleWithTheRecorderOffForAPlayerWhoStaysAtTheStart) {
    EXPECT_FALSE(script().enabled()) << "the script waits for the lesson or the trigger";
    const engine::Color start = skyColour();
    EXPECT_LT(start.r, 0.95f) << "pale, not white: the brightening before a wave must show";
    s.runFor(15.0f);
    EXPECT_EQ(wave(), nullptr);
    EXPECT_FALSE(recorder().isRecord);
    EXPECT_FLOAT_EQ(skyColour().r, start.r);
    EXPECT_TRUE(at("Sky Trigger").activeSelf());
}

TEST_F(Level3Sky, WalkingPastTheLessonSwitchesTheSkyAndTheRecorderOnAndTakesTheLessonAway) {
    const engine::Color start = skyColour();
    runTo(15.0f);
    EXPECT_TRUE(script().enabled());
    EXPECT_FALSE(at("Sky Trigger").activeSelf()) << "the trigger fires once";
    EXPECT_FALSE(at("Instructions").activeSelf()) << "the lesson is taken away";
    ASSERT_TRUE(s.runUntil([&] { return recorder().isRecord; }, 8 * kSecond)) << "the cycle switches recording on";
    ASSERT_TRUE(s.runUntil([&] { return skyColour().r > start.r + 0.1f; }, 4 * kSecond)) << "the sky brightens";
    const engine::Color sky = skyColour();
    for (int child = 0; child < 2; ++child) {
        const engine::Color c =
            at("Camera/Sky_Block").transform().child(child).gameObject().getComponent<engine::SpriteRenderer>()->color;
        EXPECT_FLOAT_EQ(c.r, sky.r) << "child " << child;
        EXPECT_FLOAT_EQ(c.b, sky.b) << "child " << child;
    }
    ASSERT_TRUE(s.runUntil([&] { return wave() != nullptr; }, 5 * kSecond)) << "the wave comes";
    const float camera = at("Camera").transform().position().x;
    EXPECT_GT(wave()->transform().position().x, camera + 30.0f) << "from the right, out of view";
    ASSERT_TRUE(s.runUntil([&] { return skyColour().r <= start.r + 0.001f; }, 2 * kSecond)) << "and fades back";
}

TEST_F(Level3Sky, TheWaveLessonSwitchesTheSkyOnWithoutTheTrigger) {
    runTo(4.5f);
    ASSERT_TRUE(at("Instructions/InstructionMark/Prompt/Button").activeSelf()) << "the lesson's prompt shows";
    s.tap(Key::Interact);
    ASSERT_TRUE(s.runUntil([&] { return script().enabled(); }, 30 * kSecond)) << "the lesson ends";
    EXPECT_TRUE(at("Sky Trigger").activeSelf()) << "the trigger was not needed";
    EXPECT_FALSE(at("Instructions/InstructionMark").activeSelf()) << "the lesson is over for good";
    EXPECT_LT(x(), 13.0f) << "the player stands before the trigger";
    ASSERT_TRUE(s.runUntil([&] { return wave() != nullptr; }, 12 * kSecond)) << "the waves come";
}

// Boss 3's introduction switches the recorder off: the cycle running finishes, and no wave comes
// after it through the fight.
TEST_F(Level3Sky, TheBossIntroductionEndsTheWavesAfterTheRunningCycle) {
    runTo(15.0f);
    ASSERT_TRUE(s.runUntil([&] { return recorder().isRecord; }, 8 * kSecond));
    player().transform().setPosition({231.0f, 0.02f, 0});
    ASSERT_TRUE(s.runUntil([&] { return !recorder().enabled(); }, 3 * kSecond)) << "the introduction begins";
    EXPECT_EQ(game::RewindController::Instance(), nullptr);
    // At most the running cycle's wave, 6 s of waiting and up to 2 s of brightening away.
    s.runFor(15.0f);
    int waves = 0;
    bool had = wave() != nullptr;
    for (int i = 0; i < 25 * kSecond; ++i) {
        s.step();
        const bool now = wave() != nullptr;
        if (now && !had) ++waves;
        had = now;
    }
    EXPECT_EQ(waves, 0) << "no wave in the fight";
}

}  // namespace
