// Running, the still-standing pin, jumps and their landing, the glide and its stamina rule, and
// the death pose.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/ui/ui_manager.h"
#include "tests/game/player/player_fixture.h"

using engine::Key;
using engine::RigidbodyConstraints;
using player_fixture::kDt;

namespace {

// The tests call the movement component pm directly or hold keys on the scenario s and step
// frames, then read the outcome from pm, the body and the animator, which come from PlayerLevel.
// GoogleTest builds a new fixture object for each test, so nothing kept in its members carries
// over.
class Movement : public player_fixture::PlayerLevel {};

struct KeysCase {
    const char* name;
    bool left, right;
    float axis;
};
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class MovementKeys : public Movement, public ::testing::WithParamInterface<KeysCase> {};

}  // namespace

TEST_P(MovementKeys, HeldKeysSteerEveryFrameAndLeftWins) {
    const KeysCase& c = GetParam();
    if (c.left) s.hold(Key::Left);
    if (c.right) s.hold(Key::Right);
    s.step();
    EXPECT_EQ(pm->h_axis, c.axis) << "the first frame";
    // Read after the first frame, so the distance covers just the four frames of the loop: 5 * 1 *
    // 4 * kDt, or 20 * kDt, to the right.
    const float start = x();
    for (int frame = 0; frame < 4; ++frame) {
        s.step();
        EXPECT_EQ(pm->h_axis, c.axis) << "frame " << frame + 1;
    }
    EXPECT_EQ(anim->getBool("IsMoving"), c.axis != 0.0f);
    if (c.axis != 0.0f) {
        EXPECT_EQ(anim->getFloat("MoveDir"), c.axis);
        EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
        EXPECT_NEAR(body->velocity().x, 5.0f * c.axis, 1e-4f);
        EXPECT_NEAR(x() - start, 5.0f * c.axis * 4 * kDt, 1e-3f) << "running speed is moveSpeed";
    } else {
        // h_axis is 0 here while MoveDir keeps its 1. A zero axis must not reach MoveDir, because
        // a glide from standing takes its direction from it.
        EXPECT_EQ(anim->getFloat("MoveDir"), 1.0f) << "the facing is kept when standing";
        EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeAll);
        EXPECT_EQ(x(), start);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, MovementKeys,
                         ::testing::Values(KeysCase{"Left", true, false, -1.0f}, KeysCase{"Right", false, true, 1.0f},
                                           KeysCase{"Both", true, true, -1.0f}, KeysCase{"None", false, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movement, WhilePressedTheKeyboardIsNotReadAndTheScriptsAxisSteers) {
    pm->pressed = true;
    pm->h_axis = 1.0f;
    s.hold(Key::Left);
    s.step(5);
    EXPECT_EQ(pm->h_axis, 1.0f);
    EXPECT_GT(body->velocity().x, 0.0f);

    pm->pressed = false;
    s.step();
    EXPECT_EQ(pm->h_axis, -1.0f) << "the keyboard rewrites the axis on the next frame";
}

TEST_F(Movement, StandingStillPinsTheBodyAndTheNextInputFreesItBeforeSteering) {
    s.hold(Key::Right);
    s.step(5);
    s.release(Key::Right);
    s.step();
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeAll);
    body->addImpulse({500.0f, 0.0f});  // a push does not move a pinned player
    const float pinned = x();
    s.step(5);
    EXPECT_EQ(x(), pinned);

    s.hold(Key::Left);
    s.step();
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_NEAR(body->velocity().x, -5.0f, 1e-4f) << "the velocity was set after the pin came off";
}

TEST_F(Movement, JumpLocksUntilLandingThenRecoversAfterAPause) {
    pm->startJump();
    EXPECT_FALSE(pm->canJump);
    EXPECT_FALSE(pm->canMove);
    EXPECT_TRUE(anim->getTrigger("Jump"));
    EXPECT_FALSE(anim->getBool("IsMoving"));
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);

    s.step(10);
    EXPECT_GT(y(), 1.5f) << "the impulse lifts the player";
    const float vy = body->velocity().y;
    // Cleared by hand, so that a trigger seen after the second startJump can only come from that
    // call. No frame passes before the speeds are compared, so gravity cannot change vy and they
    // must be equal.
    anim->resetTrigger("Jump");
    pm->startJump();  // airborne: refused
    EXPECT_FALSE(anim->getTrigger("Jump"));
    EXPECT_EQ(body->velocity().y, vy) << "no second impulse in the air";

    // Counts frames from here, after ten have already passed, which is why the check below adds 10
    // before turning frames into seconds. canJump comes back at the landing and canMove only after
    // the pause, so they are waited for in that order.
    const int toLand = framesUntil([&] { return pm->canJump; });
    ASSERT_GT(toLand, 0);
    EXPECT_GE((10 + toLand) * kDt, 0.4f) << "the landing check starts 0.4 s after the jump";
    EXPECT_TRUE(pm->isGrounded());
    EXPECT_TRUE(anim->getTrigger("Grounded"));
    EXPECT_FALSE(pm->canMove) << "landed and recovering";
    const int recovery = framesUntil([&] { return pm->canMove; });
    EXPECT_NEAR(recovery * kDt, 0.3f, 1.5f * kDt);
}

TEST_F(Movement, AJumpEndingOnSomethingThatIsNotGroundLandsOnceTheBodyRests) {
    pm->transform().setPosition({20.0f, 3.05f, 0.0f});  // on the crate
    s.step(5);
    ASSERT_FALSE(pm->isGrounded());
    pm->startJump();
    ASSERT_TRUE(waitFor([&] { return pm->canJump; }, 4.0f)) << "a resting body has no vertical velocity; y = " << y();
    EXPECT_FALSE(pm->isGrounded());
    EXPECT_NEAR(y(), 3.0f, 0.05f);
    EXPECT_TRUE(anim->getTrigger("Grounded"));
}

TEST_F(Movement, TheAirCanBeSteeredWhileLocked) {
    pm->startJump();
    s.hold(Key::Left);
    s.step(5);
    EXPECT_FALSE(pm->canMove);
    EXPECT_NEAR(body->velocity().x, -5.0f, 1e-4f);
    EXPECT_EQ(anim->getFloat("MoveDir"), -1.0f);
}

TEST_F(Movement, ALockedPlayerOnTheGroundIgnoresTheKeys) {
    pm->setAttackedTrue();
    s.hold(Key::Right);
    const float start = x();
    s.step(5);
    EXPECT_EQ(x(), start);
    EXPECT_FALSE(anim->getBool("IsMoving"));
    pm->setAttackedFalse();
    s.step(5);
    EXPECT_GT(x(), start);
}

TEST_F(Movement, TheVerticalAxisHeldUpJumpsAgainOnceControlIsBack) {
    s.setAxis("Vertical", 1.0f);
    s.step();
    ASSERT_TRUE(pm->isSequenceRunning("jumping") || pm->isSequenceRunning("isGroundedChecker"));
    anim->resetTrigger("Jump");
    ASSERT_TRUE(waitFor([&] { return anim->getTrigger("Jump"); })) << "a second jump starts by itself";
    EXPECT_FALSE(pm->canJump);
}

TEST_F(Movement, TheVerticalAxisIsNotReadWhileRecovering) {
    pm->startJump();
    // Stops in the window between landing and recovery, where canJump is already true and canMove
    // still false. The five frames below have to fit inside that pause of about 0.3 s, or the axis
    // could start a jump.
    ASSERT_TRUE(waitFor([&] { return pm->canJump; }));
    anim->resetTrigger("Jump");
    s.setAxis("Vertical", 1.0f);
    s.step(5);
    EXPECT_FALSE(anim->getTrigger("Jump")) << "canMove is still false";
    pm->startJump();  // the button only tests canJump
    EXPECT_TRUE(anim->getTrigger("Jump"));
}

struct GlideCase {
    const char* name;
    float stamina;
    bool glides;
};
static void PrintTo(const GlideCase& c, std::ostream* os) { *os << c.name; }

class Glide : public Movement, public ::testing::WithParamInterface<GlideCase> {};

// The limit is strict: 1.0 is refused and 1.01 is enough. A refused glide leaves the bool, the
// trigger, the stamina and canJump as they were. A started one takes stamToSkill and clears
// canJump, which bars a jump or a second glide until the landing.
TEST_P(Glide, NeedsMoreThanOneUnitAndCostsOne) {
    const GlideCase& c = GetParam();
    setStamina(c.stamina);
    pm->startGliding();
    EXPECT_EQ(anim->getBool("Gliding"), c.glides);
    EXPECT_EQ(anim->getTrigger("Glide"), c.glides);
    EXPECT_EQ(pm->canJump, !c.glides);
    EXPECT_FLOAT_EQ(stamina(), c.glides ? c.stamina - sc->stamToSkill : c.stamina);
}

INSTANTIATE_TEST_SUITE_P(Stamina, Glide,
                         ::testing::Values(GlideCase{"ExactlyOneUnit", 1.0f, false}, GlideCase{"JustMore", 1.01f, true},
                                           GlideCase{"Plenty", 4.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movement, GlideDashesFourUnitsAlongTheFacingThenLandsWithoutATrigger) {
    // MoveDir is set by hand, since no key is held, and the lift gives the body room to fall
    // during the dash.
    anim->setFloat("MoveDir", -1.0f);
    lift(1.0f);
    const float startX = x();
    const float startY = y();
    pm->startGliding();
    ASSERT_TRUE(pm->isSequenceRunning("gliding"));
    EXPECT_TRUE(pm->isSequenceRunning("glideShading")) << "the after-images run under the movement";
    ASSERT_TRUE(waitFor([&] { return !anim->getBool("Gliding"); }));
    // 20 units a second for 0.2 s, whatever moveSpeed says; the float timer may allow an 11th step.
    EXPECT_NEAR(x() - startX, -4.0f, 0.45f);
    EXPECT_LT(y(), startY) << "the body falls meanwhile";
    EXPECT_FALSE(pm->canJump);

    // Reset after the dash, so a trigger seen from here on would be the landing's. A jump sets
    // Grounded when it lands and a glide does not, though both give canJump back first and canMove
    // about 0.3 s later.
    anim->resetTrigger("Grounded");
    ASSERT_TRUE(waitFor([&] { return pm->canJump; }));
    EXPECT_TRUE(pm->isGrounded());
    EXPECT_FALSE(anim->getTrigger("Grounded"));
    EXPECT_FALSE(pm->canMove);
    EXPECT_NEAR(framesUntil([&] { return pm->canMove; }) * kDt, 0.3f, 1.5f * kDt);
}

TEST_F(Movement, GlideIsRefusedWhileCanJumpIsFalse) {
    pm->canJump = false;
    pm->startGliding();
    EXPECT_FALSE(anim->getBool("Gliding"));
    EXPECT_FLOAT_EQ(stamina(), 4.0f);
}

TEST_F(Movement, DeathDrawsAboveTheHudStartsTheDeathScreenAndFreezesThePlayer) {
    pm->death();
    const auto* sprite = s.component<engine::SpriteRenderer>("Player");
    EXPECT_TRUE(anim->getBool("Death"));
    EXPECT_TRUE(anim->getTrigger("DeathTrigger"));
    EXPECT_EQ(sprite->sortingLayer, "UI");
    EXPECT_EQ(sprite->sortingOrder, 1000);
    EXPECT_TRUE(s.world().findObjectOfType<game::UIManager>()->isSequenceRunning("DeathScreenEvent"));

    const float start = x();
    s.hold(Key::Right);
    s.setAxis("Vertical", 1.0f);
    // On a living player this call gives control back after an attack. After death it must not:
    // with a key and the axis both held, a release would move him or start a jump.
    pm->setAttackedFalse();
    s.step(10);
    EXPECT_FALSE(pm->canJump);
    EXPECT_FALSE(pm->canMove);
    EXPECT_EQ(x(), start);
    EXPECT_FALSE(anim->getTrigger("Jump"));
}
