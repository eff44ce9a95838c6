// The two combos, their queueing and windows, the dash attack, aborting on a hurt, and the
// stamina bar that the glide and the dash spend.

#include <gtest/gtest.h>

#include <functional>

#include "tests/game/player/player_fixture.h"

using engine::Key;
using player_fixture::kDt;

namespace {

// The helpers below sweep every simple, special and dash name a test here can start, so a negative
// check also catches the wrong attack starting, not just the expected one.
class Combat : public player_fixture::PlayerLevel {
protected:
    bool anyRunning() {
        return combat->isSequenceRunning("simpleAttackEvent") || combat->isSequenceRunning("specialAttackEvent") ||
               combat->isSequenceRunning("startGliding");
    }
    bool anyAttackTrigger() {
        for (const char* t : {"Attack_00", "Attack_01", "Attack_02", "Attack_10", "Attack_11", "Attack_20"})
            if (anim->getTrigger(t)) return true;
        return false;
    }
};

struct AirCase {
    const char* name;
    bool special;
    bool pressed;
};
void PrintTo(const AirCase& c, std::ostream* os) { *os << c.name; }

// The Dash case is a simple attack with the D-pad held. The bar still holds 4 units at that point,
// so a refusal can only come from being in the air and not from too little stamina.
class CombatInTheAir : public Combat, public ::testing::WithParamInterface<AirCase> {};

}  // namespace

TEST_P(CombatInTheAir, DoesNothing) {
    const AirCase& c = GetParam();
    pm->pressed = c.pressed;
    // No frame runs between the lift and the check after it, so isGrounded() has to answer from
    // the new position and not from a value kept since the last frame.
    lift(1.0f);
    ASSERT_FALSE(pm->isGrounded());
    if (c.special) combat->special_attack();
    else combat->simple_attack();
    EXPECT_FALSE(anyRunning());
    EXPECT_FALSE(anyAttackTrigger());
    EXPECT_FLOAT_EQ(stamina(), 4.0f);
    EXPECT_FALSE(combat->simpleAttacked || combat->specialAttacked);
}

// The lambda turns the case's name into the test's name, so names within one suite must be unique
// and hold only characters that GoogleTest accepts. This goes for the other suites as well.
INSTANTIATE_TEST_SUITE_P(Attacks, CombatInTheAir,
                         ::testing::Values(AirCase{"Simple", false, false}, AirCase{"Special", true, false},
                                           AirCase{"Dash", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DashChoiceCase {
    const char* name;
    float stamina;
    bool dashes;
};
static void PrintTo(const DashChoiceCase& c, std::ostream* os) { *os << c.name; }

class DashOrCombo : public Combat, public ::testing::WithParamInterface<DashChoiceCase> {};

// The limit is strict: a bar of exactly 1.0 falls back to the first combo step, although the D-pad
// is held. Each check compares with `dashes` or its opposite, so one of the two sequences must run
// and the other must not. No frame is stepped, which means trigger, bool and sequence have to be
// set inside the call itself.
TEST_P(DashOrCombo, TheDPadHeldDashesOnlyWithMoreThanOneUnit) {
    const DashChoiceCase& c = GetParam();
    setStamina(c.stamina);
    pm->pressed = true;
    combat->simple_attack();
    EXPECT_EQ(combat->isSequenceRunning("startGliding"), c.dashes);
    EXPECT_EQ(combat->isSequenceRunning("simpleAttackEvent"), !c.dashes);
    EXPECT_EQ(anim->getTrigger("Attack_20"), c.dashes);
    EXPECT_EQ(anim->getTrigger("Attack_00"), !c.dashes);
    EXPECT_EQ(anim->getBool("Gliding"), c.dashes);
}

INSTANTIATE_TEST_SUITE_P(Stamina, DashOrCombo,
                         ::testing::Values(DashChoiceCase{"ExactlyOneUnit", 1.0f, false},
                                           DashChoiceCase{"Plenty", 4.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The held key acts as a new click on each frame. The first starts the combo at step 0 and the
// next two advance it, so simpleAttackClicked, the index of the current step, stops at 2. All five
// frames take 0.1 s, less than any step lasts, so the combo cannot have run out by the final
// checks.
TEST_F(Combat, HoldingSpaceTakesAStepEveryFrameUpToTheLast) {
    s.hold(Key::Space);
    const char* states[] = {"Simple0", "Simple1", "Simple2", "Simple2", "Simple2"};
    for (int frame = 0; frame < 5; ++frame) {
        s.step();
        EXPECT_EQ(anim->currentStateName(), states[frame]) << "frame " << frame;
    }
    EXPECT_EQ(combat->simpleAttackClicked, 2);
    EXPECT_FALSE(combat->simpleAttacked) << "a click on the last step queues nothing";
    EXPECT_TRUE(combat->simpleAttackEventStarted);
}

TEST_F(Combat, HoldingBackspaceRunsTheSpecialComboInPlace) {
    s.hold(Key::Backspace);
    s.step();
    EXPECT_EQ(anim->currentStateName(), "Special0");
    pm->pressed = true;  // the special combo has no dash
    pm->h_axis = 1.0f;
    // Leaves only the rotation frozen, so the body is free to slide. The zero velocity checked
    // below must then come from the running combo and not from a constraint set when the attack
    // began.
    body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    body->setVelocity({3.0f, 0.0f});  // a push the frictionless player would otherwise keep
    s.step(3);
    EXPECT_EQ(anim->currentStateName(), "Special1");
    EXPECT_EQ(combat->specialAttackClicked, 1);
    EXPECT_FALSE(combat->specialAttacked);
    EXPECT_EQ(body->velocity().x, 0.0f) << "held in place on every pass";
    EXPECT_FALSE(combat->isSequenceRunning("startGliding"));
}

struct WindowCase {
    const char* name;
    int clicks;
    float window;  // seconds from the last step to the end of the combo
};
static void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class ComboWindow : public Combat, public ::testing::WithParamInterface<WindowCase> {};

// The expected window is 0.5 + 0.3 s for one step. The second step lasts 0.5 s and adds 0.2, the
// third lasts 0.9 s and adds 0.6, which gives 0.8, 1.0 and 1.6 s, or 40, 50 and 80 frames.
TEST_P(ComboWindow, GrowsWithEveryStepAndIsMeasuredFromTheLatest) {
    const WindowCase& c = GetParam();
    combat->simple_attack();
    // The first click was made above, so the loop adds clicks - 1 more. Each one takes two frames,
    // because a click can only be queued once the animator is in the step before it.
    for (int click = 1; click < c.clicks; ++click) {
        s.step();  // the animator enters the step just triggered
        combat->simple_attack();
        s.step();  // the combo takes the queued click on its next pass
        ASSERT_EQ(combat->simpleAttackClicked, click);
    }
    // Counting starts right after the latest click was taken. A window measured from the first
    // click would come out two frames short for each queued click, 0.04 s, which is already
    // outside the tolerance of 0.03 s. If the combo never ended, the -1 returned would fail the
    // comparison too.
    const int frames = framesUntil([&] { return !combat->simpleAttackEventStarted; });
    EXPECT_NEAR(frames * kDt, c.window, 1.5f * kDt);
    EXPECT_EQ(combat->simpleAttackClicked, 0);
    EXPECT_FALSE(anyAttackTrigger()) << "the end clears every simple step";
    EXPECT_FALSE(pm->canMove) << "only the animations' events hand control back";
    EXPECT_FALSE(pm->canJump);

    // Calls the animation event's handler directly, so the return of control is checked without
    // depending on where a clip places its event.
    combat->setCanMoveTrue();
    EXPECT_TRUE(pm->canMove);
    EXPECT_TRUE(pm->canJump);
    EXPECT_FALSE(anim->getBool("IsMoving"));
}

// The fixture's steps last 0.5, 0.9 and 0.5 s; each queued step adds (length - 0.3).
INSTANTIATE_TEST_SUITE_P(Steps, ComboWindow,
                         ::testing::Values(WindowCase{"One", 1, 0.8f}, WindowCase{"Two", 2, 0.8f + 0.2f},
                                           WindowCase{"Three", 3, 0.8f + 0.2f + 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The order matters: the D-pad is pressed only after the second click is queued. From standing, a
// click with the D-pad already held takes the startGliding path and pays for it, while here the
// combo's own pass finds the queued click, triggers the dash animation and stops.
TEST_F(Combat, AClickQueuedBeforeTheDPadIsHeldBecomesADashAnimationAndEndsTheCombo) {
    combat->simple_attack();
    s.step();
    combat->simple_attack();
    ASSERT_TRUE(combat->simpleAttacked);
    pm->pressed = true;
    s.step();
    EXPECT_FALSE(combat->simpleAttackEventStarted);
    EXPECT_EQ(anim->currentStateName(), "Dash");
    EXPECT_TRUE(combat->simpleAttacked) << "the click stays queued";
    EXPECT_FLOAT_EQ(stamina(), 4.0f) << "this path spends nothing";
    EXPECT_FALSE(combat->isSequenceRunning("startGliding"));
}

TEST_F(Combat, DashAttackWindsUpSpendsTwoUnitsDashesThreeUnitsAndIgnoresASecondRequest) {
    pm->pressed = true;
    const float startX = x();
    // The nine frames up to the position check make 0.18 s of wind-up, with neither movement nor
    // cost. The wait after them allows five more frames, so the units must be spent between 0.18
    // and 0.28 s after the click.
    combat->simple_attack();
    s.step(5);
    combat->simple_attack();  // "Gliding" is already set: refused
    s.step(4);
    EXPECT_EQ(x(), startX) << "no movement during the wind-up";
    EXPECT_FLOAT_EQ(stamina(), 4.0f);
    ASSERT_TRUE(waitFor([&] { return stamina() < 4.0f; }, 0.1f));
    EXPECT_FLOAT_EQ(stamina(), 2.0f) << "two units, once";

    // The "Gliding" flag drops when the movement ends. Ten steps of 0.02 s at 15 units a second
    // cover 3.0 units and an eleventh adds 0.3, so 3.3 still lies within the tolerance of 0.35.
    ASSERT_TRUE(waitFor([&] { return !anim->getBool("Gliding"); }));
    // 15 units a second for 0.2 s; the float timer may allow an 11th step.
    EXPECT_NEAR(x() - startX, 3.0f, 0.35f);
    // Control returns in two stages, jumping first and moving 0.3 s or 15 frames later. Waiting
    // for canJump sets the starting point of that count.
    ASSERT_TRUE(waitFor([&] { return pm->canJump; }));
    EXPECT_FALSE(pm->canMove);
    EXPECT_NEAR(framesUntil([&] { return pm->canMove; }) * kDt, 0.3f, 1.5f * kDt);
}

TEST_F(Combat, BeingHurtAbortsBothCombosButNotADash) {
    combat->simple_attack();
    // Starts the special sequence and sets its flag by hand, so both combos are running at once
    // and a single hurt has to stop both.
    combat->startSequence(combat->specialAttackEvent(), "specialAttackEvent");
    combat->specialAttackEventStarted = true;
    s.step();
    combat->simple_attack();
    combat->simpleAttacked = true;
    combat->specialAttacked = true;
    anim->setTrigger("Attack_01");
    anim->setTrigger("Attack_11");

    // The hurt enters through the movement component and must reach the combat component within
    // the call, as no frame runs before the checks.
    pm->setAttackedTrue();
    EXPECT_FALSE(combat->isSequenceRunning("simpleAttackEvent"));
    EXPECT_FALSE(combat->isSequenceRunning("specialAttackEvent"));
    EXPECT_FALSE(combat->simpleAttacked || combat->specialAttacked);
    EXPECT_FALSE(combat->simpleAttackEventStarted || combat->specialAttackEventStarted);
    EXPECT_EQ(combat->simpleAttackClicked, 0);
    EXPECT_EQ(combat->specialAttackClicked, 0);
    EXPECT_FALSE(anim->getTrigger("Attack_01"));
    EXPECT_TRUE(anim->getTrigger("Attack_11")) << "the special steps are left alone";
    EXPECT_FALSE(pm->canMove || pm->canJump);

    // The abort leaves moving and jumping switched off, so control is handed back before the dash
    // is requested.
    combat->setCanMoveTrue();
    pm->pressed = true;
    combat->simple_attack();
    ASSERT_TRUE(combat->isSequenceRunning("startGliding"));
    combat->attacked();
    EXPECT_TRUE(combat->isSequenceRunning("startGliding"));
}

// ---- stamina ---------------------------------------------------------------------------------

namespace {

struct SpendCase {
    const char* name;
    int skill;  // 0: the glide's useSkill_0, 1: the dash's useSkill_1
    float before, after;
    bool canUseAfter;
};
void PrintTo(const SpendCase& c, std::ostream* os) { *os << c.name; }

class StaminaSpend : public player_fixture::PlayerLevel, public ::testing::WithParamInterface<SpendCase> {};

}  // namespace

TEST_P(StaminaSpend, CostsItsUnitsRestartsThePauseAndStopsAtTheMinimum) {
    const SpendCase& c = GetParam();
    setStamina(c.before);
    // A value other than 0, so the restart of the pause shows up in the check.
    sc->regenTimer = 5.0f;
    if (c.skill == 0) sc->useSkill_0();
    else sc->useSkill_1();
    EXPECT_FLOAT_EQ(stamina(), c.after);
    EXPECT_EQ(sc->regenTimer, 0.0f);
    EXPECT_EQ(sc->canUseSkill(), c.canUseAfter);
}

// Taking 2 from 1.5 would give -0.5, so the bar stops at 0. Taking 1 from 2 leaves exactly 1,
// which does not count as usable, the same strict limit as for the dash.
INSTANTIATE_TEST_SUITE_P(Skills, StaminaSpend,
                         ::testing::Values(SpendCase{"GlideCostsOne", 0, 4, 3, true},
                                           SpendCase{"DashCostsTwo", 1, 4, 2, true},
                                           SpendCase{"ClampedAtZero", 1, 1.5f, 0, false},
                                           SpendCase{"LeavesExactlyOne", 0, 2, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class Stamina : public player_fixture::PlayerLevel {};

TEST_F(Stamina, RefillsAfterThePauseAndAFullBarKeepsItsTimer) {
    sc->useSkill_0();  // 3 left; the fixture waits 1 s, then refills 2 a second
    s.runFor(0.9f);
    EXPECT_FLOAT_EQ(stamina(), 3.0f);
    // Brings the total to 1.5 s: 1 s of pause, then 0.5 s of refill at 2 a second, so 3 becomes
    // about 4. The tolerance is 2.5 frames of refill, 0.1 units.
    s.runFor(0.6f);
    EXPECT_NEAR(stamina(), 3.0f + 2.0f * 0.5f, 2.5f * 2.0f * kDt);

    setStamina(10.0f);
    // A timer that kept counting on a full bar would have moved by 0.1 s after five frames, so the
    // comparison is exact.
    const float timer = sc->regenTimer;
    s.step(5);
    EXPECT_EQ(sc->regenTimer, timer);
    EXPECT_FLOAT_EQ(stamina(), 10.0f);
}
