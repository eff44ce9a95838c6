// Which state an animator is in: conditions of every kind, exit times, triggers and "Any".

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/engine/anim/anim_fixture.h"

using engine::Animator;

namespace {

struct ConditionCase {
    const char* name;
    std::function<void(Animator&, bool hit)> apply;  ///< Sets the parameter just short of (or onto) the test.
    const char* target;
};

void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

const ConditionCase kConditionCases[] = {
    {"FloatGreater", [](Animator& a, bool hit) { a.setFloat("fg", hit ? 0.6f : 0.5f); }, "FG"},
    {"FloatLess", [](Animator& a, bool hit) { a.setFloat("fl", hit ? -0.6f : -0.5f); }, "FL"},
    {"FloatEquals", [](Animator& a, bool hit) { a.setFloat("fe", hit ? 2.0f : 2.01f); }, "FE"},
    {"FloatNotEqual", [](Animator& a, bool hit) { a.setFloat("fn", hit ? 1.5f : 1.0f); }, "FN"},
    {"IntGreater", [](Animator& a, bool hit) { a.setInt("ig", hit ? 3 : 2); }, "IG"},
    {"IntLess", [](Animator& a, bool hit) { a.setInt("il", hit ? -3 : -2); }, "IL"},
    {"IntEquals", [](Animator& a, bool hit) { a.setInt("ie", hit ? 4 : 5); }, "IE"},
    {"IntNotEqual", [](Animator& a, bool hit) { a.setInt("in", hit ? 8 : 7); }, "IN"},
    {"BoolTrue", [](Animator& a, bool hit) { a.setBool("bt", hit); }, "BT"},
    {"BoolFalse", [](Animator& a, bool hit) { a.setBool("bf", !hit); }, "BF"},
    {"TriggerSet",
     [](Animator& a, bool hit) {
         if (hit) a.setTrigger("tr");
     },
     "TR"},
    {"AllConditionsOfATransition",
     [](Animator& a, bool hit) {
         a.setFloat("cg", 1.0f);
         a.setBool("cb", hit);
     },
     "Both"},
};

class ConditionTest : public ::testing::TestWithParam<ConditionCase> {};

}  // namespace

TEST_P(ConditionTest, TransitionWaitsForItsConditionThenTakesIt) {
    const ConditionCase& c = GetParam();
    anim_tests::AnimScenario s;
    Animator& a = s.animatorWith("Logic/Conditions");
    c.apply(a, false);
    s.step(3);
    EXPECT_TRUE(a.isInState("Idle")) << "left for '" << a.currentStateName() << "' on a value that misses the test";
    c.apply(a, true);
    s.step();
    EXPECT_EQ(a.currentStateName(), c.target);
}

INSTANTIATE_TEST_SUITE_P(EachKind, ConditionTest, ::testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- exit time ----------------------------------------------------------------------------

namespace {

struct ExitCase {
    const char* name;
    const char* state;
    int stopBeforeFrame;  ///< Sets "Stop" before this frame (1-based); 0: never.
    int lastFrameIn;      ///< The last frame that ends in `state`; the next ends in Rest.
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

// Frames of 0.05 s. Swing and Hang play a 0.5 s clip once, Spin loops a 0.4 s clip.
const ExitCase kExitCases[] = {
    // Exit time 1, no conditions: the tenth frame reaches 0.5 s.
    {"ClipThatEndsLeavesWhenItReachesTheExitTime", "Swing", 0, 9},
    // Exit time 0.5 (0.25 s) passed long before Stop: leaves in the frame Stop is seen.
    {"ClipThatEndsLeavesOnAConditionMetAfterTheExitTime", "Hang", 8, 7},
    // Exit time 0.5 of a loop is 0.2 s into each pass; at 0.2 s Stop was still false, so the
    // next chance is 0.6 s, in the twelfth frame.
    {"LoopLeavesOnlyWhereAPassReachesTheExitTime", "Spin", 5, 11},
};

class ExitTimeTest : public ::testing::TestWithParam<ExitCase> {};

}  // namespace

TEST_P(ExitTimeTest, StateIsLeftAtTheExitTime) {
    const ExitCase& c = GetParam();
    anim_tests::AnimScenario s(0.05f);
    Animator& a = s.animatorWith("Logic/Flow");
    a.play(c.state);
    for (int frame = 1; frame <= c.lastFrameIn + 1; ++frame) {
        if (frame == c.stopBeforeFrame) a.setBool("Stop", true);
        s.step();
        if (frame <= c.lastFrameIn) {
            ASSERT_TRUE(a.isInState(c.state)) << "left for '" << a.currentStateName() << "' in frame " << frame;
        }
    }
    EXPECT_TRUE(a.isInState("Rest")) << "still in '" << a.currentStateName() << "' after frame " << c.lastFrameIn + 1;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExitTimeTest, ::testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- triggers -----------------------------------------------------------------------------

TEST(TriggerTest, StaysSetUntilATransitionTakesItAndIsUsedOnce) {
    anim_tests::AnimScenario s(0.05f);
    Animator& a = s.animatorWith("Logic/Flow");
    a.play("Busy");  // only Ready goes on to Strike, and Busy turns to Ready after 0.5 s
    a.setTrigger("Attack_00");
    s.step(5);
    EXPECT_TRUE(a.isInState("Busy"));
    EXPECT_TRUE(a.getTrigger("Attack_00")) << "a trigger no transition tested was lost";
    ASSERT_TRUE(s.runUntil([&] { return a.isInState("Strike"); }, 20));
    EXPECT_FALSE(a.getTrigger("Attack_00")) << "the transition that tested the trigger did not consume it";
    // Strike returns to Ready, which must not strike again on the same trigger.
    ASSERT_TRUE(s.runUntil([&] { return a.isInState("Ready"); }, 20));
    s.step(10);
    EXPECT_TRUE(a.isInState("Ready"));
}

TEST(TriggerTest, ResetClearsIt) {
    anim_tests::AnimScenario s(0.05f);
    Animator& a = s.animatorWith("Logic/Flow");
    a.play("Busy");
    a.setTrigger("Attack_00");
    s.step(2);
    a.resetTrigger("Attack_00");
    EXPECT_FALSE(a.getTrigger("Attack_00"));
    ASSERT_TRUE(s.runUntil([&] { return a.isInState("Ready"); }, 20));
    s.step(10);
    EXPECT_TRUE(a.isInState("Ready"));
}

// ---- "Any" --------------------------------------------------------------------------------

namespace {

struct AnyCase {
    const char* name;
    const char* trigger;
    const char* target;
    bool restarts;  ///< The transition's canReenter: setting the trigger again in the target restarts it.
};

void PrintTo(const AnyCase& c, std::ostream* os) { *os << c.name; }

const AnyCase kAnyCases[] = {
    {"KeepsPlayingItsTargetByDefault", "Hurt", "Hurt", false},
    {"RestartsItsTargetWhenItMayReenter", "Blink", "Flash", true},
};

class AnyStateTest : public ::testing::TestWithParam<AnyCase> {};

}  // namespace

TEST_P(AnyStateTest, TakenFromEveryStateAndReentersOnlyWhenAllowed) {
    const AnyCase& c = GetParam();
    anim_tests::AnimScenario s(0.05f);
    Animator& a = s.animatorWith("Logic/Flow");
    for (const char* from : {"Rest", "Spin", "Ready"}) {
        a.play(from);
        s.step();
        a.setTrigger(c.trigger);
        s.step();
        EXPECT_TRUE(a.isInState(c.target)) << "from " << from << ": in '" << a.currentStateName() << "'";
        EXPECT_FALSE(a.getTrigger(c.trigger));
    }
    s.step(3);  // 0.15 s into the 0.5 s clip
    const float before = a.normalizedTime();
    a.setTrigger(c.trigger);
    s.step();
    ASSERT_TRUE(a.isInState(c.target));
    if (c.restarts) {
        EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
        EXPECT_FALSE(a.getTrigger(c.trigger));
    } else {
        EXPECT_NEAR(a.normalizedTime(), before + 0.1f, 1e-4f);
        EXPECT_TRUE(a.getTrigger(c.trigger)) << "a transition that was not taken consumed its trigger";
    }
}

INSTANTIATE_TEST_SUITE_P(Reentry, AnyStateTest, ::testing::ValuesIn(kAnyCases),
                         [](const auto& info) { return std::string(info.param.name); });
