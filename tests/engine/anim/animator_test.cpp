// The Animator as game code sees it: its state right after instantiation, the pose it shows,
// speeds and the frozen clock, switching it off, parameters and shared controllers.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/hud/hud_image.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/anim/anim_fixture.h"
#include "tests/support/log_capture.h"

using engine::Animator;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec3;

namespace {

// Relies on AnimScenario's constructor, which registers the sprites and adds the animation system,
// so the prefab's animator can find what its clips name. Each call makes another object, which
// lets a test hold two heroes side by side.
GameObject* hero(anim_tests::AnimScenario& s) { return s.engine().instantiate("Prefabs/Hero", {0, 0, 0}); }

}  // namespace

// No frame is stepped here. Code that spawns an object and reads its animator at once must already
// find the default state, time 0 and the first sprite.
TEST(AnimatorTest, StateAndSpriteAreSetRightAfterInstantiating) {
    anim_tests::AnimScenario s;
    GameObject* h = hero(s);
    ASSERT_NE(h, nullptr);
    auto* a = h->getComponent<Animator>();
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->currentStateLength(), 0.4f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
    EXPECT_EQ(h->getComponent<SpriteRenderer>()->sprite, s.sprite("hero/idle_0"));
}

namespace {

// `speed` is the animator's own and multiplies the speed the controller gives the state. For Run
// at 0.5 that is 0.6 s / (0.5 x 2) = 0.6 s; for Idle at -2 it is 0.4 s / 2 = 0.2 s, as the sign is
// dropped.
struct LengthCase {
    const char* name;
    const char* state;
    float speed;
    float expected;  ///< Seconds: clip length / |speed x state speed|.
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

// Idle's clip is 0.4 s at state speed 1; Run's is 0.6 s at state speed 2.
const LengthCase kLengthCases[] = {
    {"ClipLengthAtSpeedOne", "Idle", 1.0f, 0.4f},
    {"StateSpeedShortensIt", "Run", 1.0f, 0.3f},
    {"AnimatorSpeedMultiplies", "Run", 0.5f, 0.6f},
    {"BackwardsCountsLikeForwards", "Idle", -2.0f, 0.2f},
};

class StateLengthTest : public ::testing::TestWithParam<LengthCase> {};

}  // namespace

// The length is read straight after play() with no frame between, so play() has to switch the
// state at once and the length has to follow the current speed.
TEST_P(StateLengthTest, IsTheClipLengthOverBothSpeeds) {
    const LengthCase& c = GetParam();
    anim_tests::AnimScenario s;
    auto* a = hero(s)->getComponent<Animator>();
    a->speed = c.speed;
    a->play(c.state);
    EXPECT_FLOAT_EQ(a->currentStateLength(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Speeds, StateLengthTest, ::testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// At speed 0 the state never ends, so its length is infinity rather than 0. A 0 would tell a
// caller that waits for the state's end that it is already over.
TEST(AnimatorTest, StateLengthAtSpeedZeroIsEndless) {
    anim_tests::AnimScenario s;
    auto* a = hero(s)->getComponent<Animator>();
    a->speed = 0.0f;
    EXPECT_TRUE(std::isinf(a->currentStateLength()));
}

namespace {

// The pose expected at one moment of Attack. Blade values are local to the hero. The z of 0.5 is
// the same in all rows because the clip's position keys hold x and y alone.
struct PoseCase {
    const char* name;
    int frames;  ///< Frames of 0.15 s played in Attack; 0: entered by play() and not stepped.
    const char* rootSprite;
    const char* bladeSprite;  ///< nullptr: the key cleared it.
    Vec3 bladePosition;
    Vec3 bladeScale;
    float bladeRotation;
    engine::Color bladeColor;
    bool glow;
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

// Hero/Attack (0.5 s): the blade moves to (1, 2), scales to (2, 3, 1), turns to 80 degrees from
// 0.1 s on and fades to transparent red; sprites and the glow switch at their keys.
const PoseCase kPoseCases[] = {
    {"AtTheStart", 0, "hero/attack_0", "blade/0", {0, 0, 0.5f}, {1, 1, 1}, 0.0f, {1, 1, 1, 1}, false},
    {"BetweenKeys",
     2,
     "hero/attack_1",
     "blade/1",
     {0.6f, 1.2f, 0.5f},
     {1.6f, 2.2f, 1},
     40.0f,
     {1, 0.4f, 0.4f, 0.4f},
     true},
    {"ALastKeyClearsTheSprite",
     3,
     "hero/attack_1",
     nullptr,
     {0.9f, 1.8f, 0.5f},
     {1.9f, 2.8f, 1},
     70.0f,
     {1, 0.1f, 0.1f, 0.1f},
     true},
};

class PoseTest : public ::testing::TestWithParam<PoseCase> {};

}  // namespace

// Worked for two frames: 2 x 0.15 s = 0.3 s, which is 0.6 of the 0.5 s clip. Position is 0.6 x (1,
// 2) = (0.6, 1.2) and scale is 1 + 0.6 x (1, 2) = (1.6, 2.2). The turn starts at 0.1 s, so it is
// (0.3 - 0.1) / 0.4 = half of 80 degrees, 40.
TEST_P(PoseTest, KeysApplyToTheObjectAndItsChildren) {
    const PoseCase& c = GetParam();
    anim_tests::AnimScenario s(0.15f);
    GameObject* h = hero(s);
    auto* a = h->getComponent<Animator>();
    if (c.frames > 0) {
        // The frame that takes the transition shows Attack at its start; the next ones play it.
        a->setTrigger("Attack_00");
        s.step();
        ASSERT_TRUE(a->isInState("Attack"));
        // Rows have to stay below the clip's 0.5 s: three frames reach 0.45 s, a fourth would pass
        // the end. The assertion after it catches a row that has left Attack.
        s.step(c.frames);
        ASSERT_TRUE(a->isInState("Attack"));
    } else {
        // The other way in: play() needs no frame, and the pose at time 0 must be on the object
        // and its children as soon as it returns.
        a->play("Attack");
    }
    // find() gives null for a missing child, so the result is tested before it is followed. A
    // renamed child then fails the assertions below instead of crashing the test.
    GameObject* blade = h->transform().find("Blade") ? &h->transform().find("Blade")->gameObject() : nullptr;
    GameObject* glow = h->transform().find("Glow") ? &h->transform().find("Glow")->gameObject() : nullptr;
    ASSERT_NE(blade, nullptr);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(h->getComponent<SpriteRenderer>()->sprite, s.sprite(c.rootSprite));
    EXPECT_EQ(blade->getComponent<SpriteRenderer>()->sprite, c.bladeSprite ? s.sprite(c.bladeSprite) : nullptr);
    const Vec3 p = blade->transform().localPosition(), sc = blade->transform().localScale();
    EXPECT_NEAR(p.x, c.bladePosition.x, 1e-4f);
    EXPECT_NEAR(p.y, c.bladePosition.y, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, c.bladePosition.z) << "[x, y] keys must leave z alone";
    EXPECT_NEAR(sc.x, c.bladeScale.x, 1e-4f);
    EXPECT_NEAR(sc.y, c.bladeScale.y, 1e-4f);
    EXPECT_NEAR(blade->transform().localRotation(), c.bladeRotation, 1e-3f);
    // Red is 1 in all rows, so the fade is read from green and alpha, which fall together: 1 - 0.6
    // = 0.4 after two frames.
    const engine::Color col = blade->getComponent<SpriteRenderer>()->color;
    EXPECT_NEAR(col.g, c.bladeColor.g, 1e-4f);
    EXPECT_NEAR(col.a, c.bladeColor.a, 1e-4f);
    EXPECT_EQ(glow->activeSelf(), c.glow);
}

INSTANTIATE_TEST_SUITE_P(Times, PoseTest, ::testing::ValuesIn(kPoseCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// One mix of the three settings that decide how far an animator moves in a frame: the game's time
// scale, its own speed, and whether it ignores the time scale.
struct ClockCase {
    const char* name;
    float timeScale;
    float speed;
    bool unscaledTime;
    float expectedNormalized;  ///< After four frames of 0.05 s in Idle (0.4 s).
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

// Four frames of 0.05 s are 0.2 s, half of Idle's 0.4 s, hence 0.5 at normal time. Half the speed
// or half the time scale gives 0.1 s and 0.25. With unscaledTime set, a time scale of 0 makes no
// difference and the result is 0.5 again.
const ClockCase kClockCases[] = {
    {"NormalTime", 1.0f, 1.0f, false, 0.5f},
    {"HalfSpeed", 1.0f, 0.5f, false, 0.25f},
    {"SpeedZeroHolds", 1.0f, 0.0f, false, 0.0f},
    {"TimeScaleZeroFreezes", 0.0f, 1.0f, false, 0.0f},
    {"UnscaledTimeRunsWhileFrozen", 0.0f, 1.0f, true, 0.5f},
    {"TimeScaleSlowsIt", 0.5f, 1.0f, false, 0.25f},
};

class ClockTest : public ::testing::TestWithParam<ClockCase> {};

}  // namespace

TEST_P(ClockTest, AdvancesByTheFrameDeltaTimesTheSpeed) {
    const ClockCase& c = GetParam();
    anim_tests::AnimScenario s(0.05f);
    auto* a = hero(s)->getComponent<Animator>();
    a->speed = c.speed;
    a->unscaledTime = c.unscaledTime;
    s.time().setTimeScale(c.timeScale);
    s.step(4);
    EXPECT_NEAR(a->normalizedTime(), c.expectedNormalized, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ClockTest, ::testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A trigger set while the game is frozen has to wait, neither used up nor lost: it is still set
// after five frozen frames, and the first running frame takes the transition.
TEST(AnimatorTest, AFrozenClockTakesNoTransitionUntilItRunsAgain) {
    anim_tests::AnimScenario s(0.05f);
    auto* a = hero(s)->getComponent<Animator>();
    s.time().setTimeScale(0.0f);
    s.step();
    a->setTrigger("Attack_00");
    s.step(5);
    EXPECT_TRUE(a->isInState("Idle"));
    EXPECT_TRUE(a->getTrigger("Attack_00"));
    s.time().setTimeScale(1.0f);
    s.step();
    EXPECT_TRUE(a->isInState("Attack"));
}

// Only enabled frames count: 0.25 s before and 0.2 s after make 0.45 s, and 0.45 / 0.4 = 1.125.
// The time does not wrap at 1, so the whole part counts finished passes. Had the six disabled
// frames counted, it would be 0.75 / 0.4 = 1.875.
TEST(AnimatorTest, DisabledHoldsItsSpriteAndTimeThenGoesOn) {
    anim_tests::AnimScenario s(0.05f);
    GameObject* h = hero(s);
    auto* a = h->getComponent<Animator>();
    auto* r = h->getComponent<SpriteRenderer>();
    s.step(5);  // 0.25 s: the second idle frame
    ASSERT_EQ(r->sprite, s.sprite("hero/idle_1"));
    a->setEnabled(false);
    const float held = a->normalizedTime();
    s.step(6);  // long enough to have looped back to the first frame
    EXPECT_EQ(r->sprite, s.sprite("hero/idle_1"));
    EXPECT_FLOAT_EQ(a->normalizedTime(), held);
    a->setEnabled(true);
    s.step(4);  // 0.45 s: just into the second pass
    EXPECT_EQ(r->sprite, s.sprite("hero/idle_0"));
    EXPECT_NEAR(a->normalizedTime(), 1.125f, 1e-5f);
}

// Unlike setEnabled(false), which holds the animator where it is, switching the whole object off
// loses the state and the parameters. The reset is complete as soon as setActive(true) returns, as
// no frame is stepped before the checks.
TEST(AnimatorTest, SwitchingTheObjectOffAndOnStartsOver) {
    anim_tests::AnimScenario s(0.05f);
    GameObject* h = hero(s);
    auto* a = h->getComponent<Animator>();
    a->setBool("IsMoving", true);
    s.step(3);
    ASSERT_TRUE(a->isInState("Run"));
    h->setActive(false);
    s.step();
    h->setActive(true);
    EXPECT_TRUE(a->isInState("Idle"));
    EXPECT_FALSE(a->getBool("IsMoving"));
    EXPECT_EQ(h->getComponent<SpriteRenderer>()->sprite, s.sprite("hero/idle_0"));
}

TEST(AnimatorTest, UnknownOrMismatchedParametersAreLoggedOnceAndChangeNothing) {
    testing_support::LogCapture log;
    anim_tests::AnimScenario s;
    auto* a = hero(s)->getComponent<Animator>();
    // Two different mistakes, each made three times: a name that does not exist and a bool set as
    // if it were a float. One log line per name is expected, so a call made each frame does not
    // flood the log.
    for (int i = 0; i < 3; ++i) {
        a->setFloat("Movedir", 1.0f);  // the real one is "MoveDir": names are exact
        a->setFloat("IsMoving", 1.0f);
    }
    EXPECT_EQ(log.count("'Movedir'"), 1) << log.all();
    EXPECT_EQ(log.count("'IsMoving'"), 1) << log.all();
    EXPECT_FLOAT_EQ(a->getFloat("MoveDir"), 0.0f);
    EXPECT_FALSE(a->getBool("IsMoving"));
    EXPECT_FLOAT_EQ(a->getFloat("Movedir"), 0.0f);
    // Had setFloat slipped through to the bool "IsMoving", these frames would move the hero to
    // Run.
    s.step(2);
    EXPECT_TRUE(a->isInState("Idle"));
}

TEST(AnimatorTest, AControllerCopiedToAnotherAnimatorIsSharedButRunsOnItsOwn) {
    anim_tests::AnimScenario s(0.05f);
    GameObject* first = hero(s);
    GameObject* second = hero(s);
    auto* a = first->getComponent<Animator>();
    auto* b = second->getComponent<Animator>();
    // Both heroes come from one prefab and start on the same controller. Moving the second to
    // another one first makes the copy below a real change; otherwise the checks would hold
    // without it.
    b->setController("Logic/Flow");
    ASSERT_TRUE(b->isInState("Rest"));
    // Passes the loaded asset instead of a path. The `controller` path has to follow it, and the
    // animator starts in the new controller's default state.
    b->setController(a->controllerAsset());
    EXPECT_EQ(b->controllerAsset().get(), a->controllerAsset().get());
    EXPECT_EQ(b->controller, "Hero/Hero");
    EXPECT_TRUE(b->isInState("Idle"));
    a->setBool("IsMoving", true);
    s.step();
    EXPECT_TRUE(a->isInState("Run"));
    EXPECT_TRUE(b->isInState("Idle"));
    EXPECT_EQ(second->getComponent<SpriteRenderer>()->sprite, s.sprite("hero/idle_0"));
}

TEST(AnimatorTest, AFacingParameterMirrorsTheSpriteWhenNegative) {
    anim_tests::AnimScenario s(0.05f);
    GameObject* h = hero(s);
    auto* a = h->getComponent<Animator>();
    auto* r = h->getComponent<SpriteRenderer>();
    s.step();
    EXPECT_FALSE(r->flipX) << "without a facing parameter the flip is left alone";
    a->facingParameter = "MoveDir";
    // The order matters: 0 comes right after -0.5, when the sprite is mirrored, so it proves that
    // 0 turns the mirroring off instead of keeping the last side.
    const std::pair<float, bool> facings[] = {{-1.0f, true}, {1.0f, false}, {-0.5f, true}, {0.0f, false}};
    for (const auto& [dir, flipped] : facings) {
        a->setFloat("MoveDir", dir);
        s.step();
        EXPECT_EQ(r->flipX, flipped) << "MoveDir " << dir;
    }
}

TEST(AnimatorTest, DrivesTheHudImageOfAnObjectWithoutASpriteRenderer) {
    anim_tests::AnimScenario s(0.05f);
    // Declared after the scenario and before the prefab is made, so the count at the end is about
    // the emblem and not about setting up the scene.
    testing_support::LogCapture log;
    GameObject* emblem = s.engine().instantiate("Prefabs/Emblem", {0, 0, 0});
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->getComponent<engine::HudImage>()->sprite, s.sprite("hero/idle_0"));
    emblem->getComponent<Animator>()->setTrigger("Attack_00");
    // The first frame takes the transition and the other five play 0.25 s of Attack, which leaves
    // the blade's fade under way. That is why its alpha is expected strictly between 0 and 1.
    s.step(6);
    ASSERT_TRUE(emblem->getComponent<Animator>()->isInState("Attack"));
    EXPECT_EQ(emblem->getComponent<engine::HudImage>()->sprite, s.sprite("hero/attack_1"));
    const engine::Color blade = emblem->transform().find("Blade")->gameObject().getComponent<engine::HudImage>()->color;
    EXPECT_GT(blade.a, 0.0f);
    EXPECT_LT(blade.a, 1.0f) << "the colour track fades the blade's picture";
    EXPECT_EQ(log.lines().size(), 0u) << "a HUD picture is a target like any sprite";
}
