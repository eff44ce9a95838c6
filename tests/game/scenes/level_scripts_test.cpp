// The sky events of levels 1 and 3 on the arena's "Sky_Block" (tests/fixtures/intro): the colour
// of the sky and its two children, the attack wave's flight, the loops' ends, and the colour
// boss 1's introduction brings back.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/rewind/rewind_controller.h"
#include "game/scenes/level1.h"
#include "game/scenes/level3.h"
#include "game/ui/ui_manager.h"
#include "tests/game/scenes/intro_fixture.h"

using engine::Color;
using intro_fixture::kDt;
using intro_fixture::kSecond;

namespace {

class LevelScripts : public intro_fixture::IntroScene {
protected:
    void SetUp() override {
        IntroScene::SetUp();
        load("Intro");
    }
    engine::SpriteRenderer& sprite(const char* path) { return *at(path).getComponent<engine::SpriteRenderer>(); }
    Color sky() { return sprite("Sky_Block").color; }
    void paint(Color c) { sprite("Sky_Block").color = c; }
    /// The sky's children took its colour.
    void expectSynced() {
        EXPECT_EQ(sprite("Sky_Block/Sky0").color, sky());
        EXPECT_EQ(sprite("Sky_Block/Sky1").color, sky());
    }
    engine::GameObject* wave() { return s.find("Wave(Clone)"); }
    engine::Vec3 camera() { return s.find("Camera")->transform().position(); }
    game::Level1& level1() { return *s.component<game::Level1>("Sky_Block"); }
    game::Level3& level3() { return *s.component<game::Level3>("Sky_Block"); }
    /// Runs until a wave is out; the seconds that took.
    double untilWave(double limit) {
        const double from = s.time().time();
        EXPECT_TRUE(s.runUntil([&] { return wave() != nullptr; }, static_cast<int>(limit * kSecond)));
        return s.time().time() - from;
    }
};

}  // namespace

TEST_F(LevelScripts, ReturnColorBringsBlueAndGreenBackAtTheDarkeningsPaceAndLeavesABlueSkyAlone) {
    paint(Color::white());
    level1().startSequence("returnColor");
    s.step();
    EXPECT_EQ(sky(), Color::white());
    EXPECT_FALSE(level1().isSequenceRunning("returnColor"));

    paint(Color(1, 0.5f, 0, 1));
    level1().startSequence("returnColor");
    s.runFor(2.2f);
    EXPECT_NEAR(sky().b, 0.5f, 2 * kDt / 4.4f);
    EXPECT_NEAR(sky().g, 0.5f + 2.2f / 6.0f, 2 * kDt / 6.0f);
    EXPECT_EQ(sky().r, 1.0f);
    expectSynced();
    ASSERT_TRUE(s.runUntil([&] { return !level1().isSequenceRunning("returnColor"); }, 3 * kSecond));
    EXPECT_GE(sky().b, 1.0f);
}

TEST_F(LevelScripts, Level1DarkensTheSkySendsAWaveFlashesRedWhitensAndStopsOnceDisabled) {
    paint(Color::white());
    level1().setEnabled(true);
    s.runFor(5.9f);
    EXPECT_EQ(sky(), Color::white()) << "the first 6 s are calm";
    const double took = untilWave(6.0);
    EXPECT_NEAR(took, 0.1 + 4.4, 0.1) << "the darkening from white lasts about 4.4 s";
    // The flash and the first step of the recovery, in one frame.
    EXPECT_EQ(sky().r, 1.0f);
    EXPECT_LE(sky().b, 4 * kDt + 1e-5f);
    expectSynced();
    EXPECT_NEAR(wave()->transform().position().x, camera().x + 60.0f - 60.0f * kDt, 0.5f);
    EXPECT_NEAR(wave()->transform().position().y, camera().y, 0.05f) << "at the camera's height";
    s.runFor(0.3f);
    EXPECT_EQ(sky(), Color::white());
    expectSynced();
    const float x = wave()->transform().position().x;
    s.runFor(1.0f);
    EXPECT_NEAR(wave()->transform().position().x, x - 60.0f, 1.0f);
    s.runFor(4.0f);
    EXPECT_EQ(wave(), nullptr) << "gone after 5 s";

    // Switched off, the loop ends at its next turn; a running cycle still finishes.
    level1().setEnabled(false);
    untilWave(12.0);
    ASSERT_TRUE(s.runUntil([&] { return wave() == nullptr; }, 6 * kSecond));
    EXPECT_FALSE(s.runUntil([&] { return wave() != nullptr; }, 20 * kSecond)) << "no third wave";
    EXPECT_FALSE(level1().isSequenceRunning("levelEvent"));
}

TEST_F(LevelScripts, ASkyWithoutBlueGetsItsWaveRightAfterTheWait) {
    paint(Color(1, 0.3f, 0, 1));
    level1().setEnabled(true);
    EXPECT_NEAR(untilWave(8.0), 6.0, 2 * kDt);
}

struct Level3Case {
    Color start;
    double waveAfter;  ///< Seconds from the script's start.
};
void PrintTo(const Level3Case& c, std::ostream* os) { *os << "red " << c.start.r; }
class Level3Sky : public LevelScripts, public ::testing::WithParamInterface<Level3Case> {};

TEST_P(Level3Sky, SwitchesTheRecorderOnBrightensFlashesWhiteAndReturnsToItsOwnColour) {
    const Level3Case& c = GetParam();
    paint(c.start);
    game::RewindController& recorder = *game::RewindController::Instance();
    recorder.isRecord = false;
    level3().setEnabled(true);
    EXPECT_NEAR(untilWave(12.0), c.waveAfter, 3 * kDt);
    EXPECT_TRUE(recorder.isRecord);
    ASSERT_TRUE(s.runUntil([&] { return sky() == c.start; }, kSecond / 2));
    expectSynced();

    // Without a recorder the running cycle ends with its 6 s wait and no other follows.
    recorder.setEnabled(false);
    ASSERT_TRUE(s.runUntil([&] { return wave() == nullptr; }, 6 * kSecond));
    EXPECT_FALSE(s.runUntil([&] { return wave() != nullptr; }, 20 * kSecond)) << "no second wave";
    EXPECT_EQ(sky(), c.start);
}

INSTANTIATE_TEST_SUITE_P(Starts, Level3Sky,
                         ::testing::Values(Level3Case{Color(1, 0.4f, 0.2f, 1), 6.0},
                                           Level3Case{Color(0.5f, 0.5f, 0.5f, 1), 6.0 + 3.0}));

TEST_F(LevelScripts, Level3sWavesHoldStillWhileTheGameIsPaused) {
    paint(Color(1, 1, 1, 1));
    level3().setEnabled(true);
    untilWave(8.0);
    s.step();
    // Held by reference: the next cycle's wave comes 6 s after this one, pause or not.
    const engine::Ref<engine::GameObject> first = wave();
    game::UIManager::IsPaused = true;
    const float x = first->transform().position().x;
    s.runFor(2.0f);
    EXPECT_EQ(first->transform().position().x, x);
    game::UIManager::IsPaused = false;
    s.runFor(1.0f);
    EXPECT_NEAR(first->transform().position().x, x - 60.0f, 1.5f);
    s.runFor(3.8f);
    EXPECT_TRUE(first) << "the paused time does not count";
    s.runFor(0.3f);
    EXPECT_FALSE(first);
}

// ---- the one-shot triggers that switch a sky script on ----------------------------------------

struct TriggerCase {
    const char* trigger;
    bool level1, level3, instructions;  ///< What is on once the player has walked in.
};
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.trigger; }
class SkyTrigger : public LevelScripts, public ::testing::WithParamInterface<TriggerCase> {
protected:
    void put(const char* object, float x) {
        engine::Transform& t = at(object).transform();
        t.setPosition({x, t.position().y, t.position().z});
    }
};

TEST_P(SkyTrigger, ThePlayerSwitchesItsScriptOnOnceAndOthersPassThrough) {
    const TriggerCase& c = GetParam();
    engine::GameObject& trigger = at(std::string("Triggers/") + c.trigger);
    const float x = trigger.transform().position().x;

    put("Stranger", x);  // an enemy walking in changes nothing
    s.runFor(0.2f);
    ASSERT_TRUE(trigger.activeSelf());
    EXPECT_FALSE(level1().enabled());
    EXPECT_FALSE(level3().enabled());

    put("Player", x);
    s.runFor(0.2f);
    EXPECT_FALSE(trigger.activeSelf()) << "fires once";
    EXPECT_EQ(level1().enabled(), c.level1);
    EXPECT_EQ(level3().enabled(), c.level3);
    EXPECT_EQ(at("Instructions").activeSelf(), c.instructions);
    if (c.level1) {
        EXPECT_TRUE(level1().isSequenceRunning("levelEvent")) << "its loop starts at once";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SkyTrigger,
                         ::testing::Values(TriggerCase{"Sky1", true, false, true},
                                           TriggerCase{"Sky3", false, true, false},
                                           TriggerCase{"Other", false, false, true}));
