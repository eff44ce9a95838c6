// The transition cover that survives scene loads, and the frame counter.

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/hud/hud_image.h"
#include "engine/hud/hud_text.h"
#include "game/ui/transition_controller.h"
#include "tests/game/ui/world_fixture.h"

using game::TransitionController;
using world_fixture::at;

namespace {

// Drives the transition controller that the menu scene registers: whether it outlives loads, which
// variants it picks, and how its fade runs and resets. SetUp loads the menu and steps once before
// it reads Instance. The tests keep that raw pointer across later loads, which works because the
// first controller is the one that stays. The frame counter cases at the end share nothing with
// this fixture and build their own scenario.
class Transition : public ::testing::Test {
protected:
    void SetUp() override {
        world_fixture::resetStatics();
        ASSERT_TRUE(s.load("Menu"));
        s.step();
        tc = TransitionController::Instance.get();
        ASSERT_NE(tc, nullptr);
    }
    void TearDown() override { world_fixture::resetStatics(); }

    engine::GameObject& cover() { return *tc->AnimatedTransition; }
    engine::HudImage& image() { return *cover().getComponent<engine::HudImage>(); }

    testing_support::Scenario s{world_fixture::options()};
    TransitionController* tc = nullptr;
};

}  // namespace

TEST_F(Transition, SurvivesLoadsAndAReloadedMenuKeepsTheFirstController) {
    tc->ShowTransition();
    ASSERT_TRUE(s.load("Hud"));
    s.step();
    EXPECT_EQ(TransitionController::Instance.get(), tc);
    EXPECT_TRUE(cover().activeSelf()) << "a shown cover stays on through the load";

    // The second menu brings its own copy, which goes only in the next step. The count of 2 must
    // therefore be taken before stepping, and the count of 1 after it.
    ASSERT_TRUE(s.load("Menu"));
    EXPECT_EQ(world_fixture::objectsNamed(s.world(), "Transition"), 2);
    s.step();
    EXPECT_EQ(world_fixture::objectsNamed(s.world(), "Transition"), 1) << "the menu's copy removed itself";
    EXPECT_EQ(TransitionController::Instance.get(), tc);
    EXPECT_TRUE(cover().activeSelf());
}

namespace {
struct VariantCase {
    int amount;
    std::set<int> expected;
};
// For {0, 1, 2} this prints "amount 3 picks {0, 1, 2}"; the separator is empty before the first
// value.
void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << "amount " << c.amount << " picks {";
    const char* sep = "";
    for (int v : c.expected) {
        *os << sep << v;
        sep = ", ";
    }
    *os << "}";
}
class TransitionVariants : public Transition, public ::testing::WithParamInterface<VariantCase> {};
}  // namespace

TEST_P(TransitionVariants, ShowPicksEveryVariantBelowTheAmount) {
    // The amount is an exclusive bound: 3 gives 0, 1 and 2. Comparing whole sets catches a missing
    // variant as well as one out of range.
    tc->TransitionAmount = GetParam().amount;
    std::set<int> seen;
    // With even draws among three variants, the chance that 200 calls miss a given one is
    // (2/3)^200, practically nil.
    for (int i = 0; i < 200; ++i) {
        tc->ShowTransition();
        seen.insert(static_cast<int>(cover().getComponent<engine::Animator>()->getFloat("Type")));
    }
    EXPECT_EQ(seen, GetParam().expected);
    EXPECT_TRUE(cover().activeSelf());
    EXPECT_TRUE(cover().getComponent<engine::Animator>()->getBool("Showing"));
}

INSTANTIATE_TEST_SUITE_P(Amounts, TransitionVariants,
                         ::testing::Values(VariantCase{1, {0}}, VariantCase{3, {0, 1, 2}}));

TEST_F(Transition, FadeTakesTwoSecondsThenHidesAndResetsTheCover) {
    tc->ShowTransition();
    tc->Fade(true);
    // Halfway through the two seconds: 1 - 1.0 / 2 = 0.5, with 0.02 of slack for a frame. The next
    // run ends at 2.1 s, just past the end.
    s.runFor(1.0f);
    EXPECT_NEAR(image().color.a, 0.5f, 0.02f);
    EXPECT_TRUE(cover().activeSelf());
    s.runFor(1.1f);
    EXPECT_FALSE(cover().activeSelf());
    EXPECT_EQ(image().color, engine::Color::black());
}

TEST_F(Transition, FadeWhileHiddenRunsUnseenAndResetsAgain) {
    tc->Fade(false);
    s.runFor(1.0f);
    EXPECT_FALSE(cover().activeSelf());
    EXPECT_LT(image().color.a, 0.6f) << "the image fades although its object is off";
    s.runFor(1.1f);
    EXPECT_FALSE(cover().activeSelf());
    EXPECT_EQ(image().color, engine::Color::black());
}

// A sequence belongs to the component that runs it, so asking both controllers shows which one
// took the fade.
TEST_F(Transition, FadeCalledOnAnotherControllerActsOnTheSurvivingOne) {
    engine::GameObject& other = s.world().createObject("Stray");
    auto& stray = other.addComponent<TransitionController>();
    tc->ShowTransition();
    stray.Fade(true);
    EXPECT_TRUE(tc->isSequenceRunning("Fading"));
    EXPECT_FALSE(stray.isSequenceRunning("Fading"));
}

namespace {
struct FpsCase {
    float dt;
    const char* text;
};
void PrintTo(const FpsCase& c, std::ostream* os) { *os << "frames of " << c.dt << " s show " << c.text; }
class FrameCounter : public ::testing::TestWithParam<FpsCase> {};
}  // namespace

TEST_P(FrameCounter, ShowsFramesOfTheLastSecondAndTheCurrentRate) {
    world_fixture::resetStatics();
    testing_support::Scenario s{world_fixture::options(GetParam().dt)};
    ASSERT_TRUE(s.load("Hud"));
    auto* text = at(s.world(), "Fps").getComponent<engine::HudText>();
    // For a dt of 0.25 this is 4. Three frames reach 0.75 s, so the text is still empty; five more
    // make eight frames, two whole seconds, and the text reads "4:4".
    const int perSecond = static_cast<int>(1.0f / GetParam().dt);
    s.step(perSecond - 1);
    EXPECT_EQ(text->text, "") << "nothing before a whole second";
    s.step(perSecond + 1);
    EXPECT_EQ(text->text, GetParam().text) << "the second second's count";
    world_fixture::resetStatics();
}

// Binary fractions of a second, so that the count reaches exactly one second.
INSTANTIATE_TEST_SUITE_P(Deltas, FrameCounter,
                         ::testing::Values(FpsCase{0.25f, "4:4"}, FpsCase{0.125f, "8:8"},
                                           FpsCase{1.0f / 32.0f, "32:32"}));
