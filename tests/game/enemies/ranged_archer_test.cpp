// The archer on a real floor in a real arena: the 2-unit choice between the shot and the close
// strike, the pause drawn for each kind, standing idle (and not counting down) while off screen or
// with the player outside its arena, and its clips shooting the arrow and striking through Events.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/physics/rigidbody2d.h"
#include "game/enemies/archer.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/enemy_place.h"
#include "tests/game/enemies/ranged_fixture.h"

using ranged_fixture::frames;
using ranged_fixture::kFrame;

namespace {

/// A facing the brain never writes: what "MoveDir" reads when a frame left it alone.
constexpr float kUntouched = 0.5f;

class Archers : public ranged_fixture::Ranged {
protected:
    void SetUp() override {
        Ranged::SetUp();
        s.step(2);
    }
    game::Archer& archer(std::string_view name = "Bowman") { return get<game::Archer>(name); }
    game::EnemyData& data(std::string_view name = "Bowman") { return get<game::EnemyData>(name); }
    /// Which attack trigger of Bowman's is set ("" for none, "both"), cleared again.
    std::string takeAttack() {
        // Both triggers are read before either is cleared, so a frame that set the two together
        // shows up as "both". Clearing them keeps one attack from being read again by the next
        // call.
        engine::Animator& a = animator("Bowman");
        const bool shot = a.getTrigger("Attack_0"), strike = a.getTrigger("Attack_1");
        a.resetTrigger("Attack_0");
        a.resetTrigger("Attack_1");
        if (shot && strike) return "both";
        return shot ? "Attack_0" : strike ? "Attack_1" : "";
    }
    /// Bowman due to attack in the next frame, with the player `dx` from it.
    void dueWithPlayerAt(float dx) {
        // A pause this long keeps the settling frame below from setting off an attack of its own.
        data().timeToAttack = 1000.0f;
        putPlayer(x("Bowman") + dx);
        s.step();  // the physics settles the player where it was put
        ASSERT_TRUE(archer().isVisible);
        // With both at zero the next frame's time already reaches the interval, so the caller
        // steps once and then reads the attack. If the visibility check above fails, only this
        // helper returns and the long pause stays in place.
        data().timerToAttack = 0.0f;
        data().timeToAttack = 0.0f;
    }
};

struct ChoiceCase {
    const char* name;
    float dx;  ///< Player x - archer x.
    const char* attack;
    float moveDir;
};
// gtest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
class ArcherChoice : public Archers, public ::testing::WithParamInterface<ChoiceCase> {};

}  // namespace

TEST_P(ArcherChoice, StrikesCloseAtTwoUnitsOrLessAndShootsFartherWithThePauseOfThatKind) {
    const ChoiceCase& c = GetParam();
    dueWithPlayerAt(c.dx);
    s.step();
    EXPECT_EQ(takeAttack(), c.attack);
    EXPECT_EQ(animator("Bowman").getFloat("MoveDir"), c.moveDir);
    EXPECT_EQ(data().timerToAttack, 0.0f) << "the timer starts over";
    // The bounds follow the expected attack: those of a close strike sit on the archer itself,
    // those of a shot in its EnemyData. By now timeToAttack holds the pause drawn in the attacking
    // frame, which is the wait for the next attack.
    const bool close = std::string(c.attack) == "Attack_1";
    const float lo = close ? archer().attackSpeedLRMeelee : data().attackSpeedLR;
    const float hi = close ? archer().attackSpeedHRMeelee : data().attackSpeedHR;
    EXPECT_GE(data().timeToAttack, lo);
    EXPECT_LE(data().timeToAttack, hi);
}

// The values 2 and 2.01 bracket the threshold on each side, so a comparison that left out 2
// itself, or forgot the sign of the distance, would fail here.
INSTANTIATE_TEST_SUITE_P(Distances, ArcherChoice,
                         ::testing::Values(ChoiceCase{"TwoRightStrikes", 2.0f, "Attack_1", 1.0f},
                                           ChoiceCase{"JustPastTwoRightShoots", 2.01f, "Attack_0", 1.0f},
                                           ChoiceCase{"TwoLeftStrikes", -2.0f, "Attack_1", -1.0f},
                                           ChoiceCase{"JustPastTwoLeftShoots", -2.01f, "Attack_0", -1.0f},
                                           ChoiceCase{"StraightAboveStrikesFacingRight", 0.0f, "Attack_1", 1.0f},
                                           ChoiceCase{"FarLeftShoots", -9.0f, "Attack_0", -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Archers, KeepsItsRhythmWhileAnAttackClipStillRuns) {
    // Unlike the melee brains, the archer is not held by `attack`.
    dueWithPlayerAt(5.0f);
    // Set by hand, standing in for a clip that is still running when the next attack comes due.
    archer().setAttackTrue();
    s.step();
    EXPECT_EQ(takeAttack(), "Attack_0");
    EXPECT_TRUE(archer().attack);
    archer().setAttackFalse();
    EXPECT_FALSE(archer().attack);
}

TEST_F(Archers, AttacksAgainAfterAPauseDrawnFromItsKindsBounds) {
    // Bowman's record: 3 to 4 s after a shot; the archer: 0.5 to 1 s after a close strike.
    struct Kind {
        const char* name;
        float dx;
        const char* attack;
        float lo, hi;
        int attacks;
    };
    for (const Kind k :
         {Kind{"close", 1.5f, "Attack_1", 0.5f, 1.0f, 12}, Kind{"ranged", 6.0f, "Attack_0", 3.0f, 4.0f, 6}}) {
        SCOPED_TRACE(k.name);
        // The first attack comes at once and is not timed; it only makes the archer draw its first
        // pause of this kind.
        dueWithPlayerAt(k.dx);
        s.step();
        ASSERT_EQ(takeAttack(), k.attack);
        float shortest = 1e9f, longest = 0.0f;
        for (int n = 0; n < k.attacks; ++n) {
            // Read before stepping, because the frame that attacks overwrites it with the
            // following pause.
            const float drawn = data().timeToAttack;
            int waited = 0;
            std::string attack;
            // Five seconds is more than the longest pause of 4, so an attack that never comes ends
            // the loop with an empty name and fails the check below.
            while (attack.empty() && waited < frames(5.0f)) {
                s.step();
                ++waited;
                attack = takeAttack();
            }
            ASSERT_EQ(attack, k.attack) << "attack " << n;
            // The timer starts from zero and grows by whole frames, so the attack falls in the
            // first frame whose sum reaches the drawn pause: never early, and less than one frame
            // late. The extra 1e-4 allows for float rounding.
            const float seconds = static_cast<float>(waited) * kFrame;
            // The pause drawn is waited out to the frame.
            EXPECT_GE(seconds, drawn);
            EXPECT_LT(seconds, drawn + kFrame + 1e-4f);
            EXPECT_GE(drawn, k.lo);
            EXPECT_LE(drawn, k.hi);
            shortest = std::min(shortest, drawn);
            longest = std::max(longest, drawn);
        }
        // A pause drawn once and reused would give a spread of zero. The spread has to pass a
        // tenth of the range: 0.05 s for close strikes and 0.1 s for shots.
        EXPECT_GT(longest - shortest, 0.1f * (k.hi - k.lo)) << "the pauses are drawn afresh each time";
    }
}

TEST_F(Archers, StandsAndWaitsOffScreenOrWithThePlayerOutsideItsArena) {
    struct Case {
        const char* name;
        float cameraX;
        float playerX;
        bool visible;
        bool engaged;
    };
    // All four combinations, so that being seen and having the player in the arena are each shown
    // not to be enough alone.
    const Case cases[] = {{"OnScreenPlayerInside", 5.0f, 4.0f, true, true},
                          {"OffScreenPlayerInside", -40.0f, 4.0f, false, true},
                          {"OnScreenPlayerOutside", 5.0f, -30.0f, true, false},
                          {"OffScreenPlayerOutside", -40.0f, -30.0f, false, false}};
    engine::Rigidbody2D& body = get<engine::Rigidbody2D>("Bowman");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moveCamera(c.cameraX);
        putPlayer(c.playerX);
        // The camera and the player have just moved; these frames let isVisible and hasPlayer
        // catch up before they are checked.
        s.step(2);
        ASSERT_EQ(archer().isVisible, c.visible) << "told by its sprite's visibility";
        ASSERT_EQ(engine::Ref<game::EnemyPlace>(data().place->getComponent<game::EnemyPlace>())->hasPlayer, c.engaged);
        // No attack can come due in the ten frames measured, so nothing sets the timer back and
        // its growth is exactly the time counted.
        data().timeToAttack = 1000.0f;
        data().timerToAttack = 0.25f;
        // Each starting value differs from what an active archer leaves behind (-1, false and no
        // speed), so a write and a missing write can be told apart afterwards.
        animator("Bowman").setFloat("MoveDir", kUntouched);
        animator("Bowman").setBool("IsMoving", true);
        body.setVelocity({3.0f, 0.0f});
        s.step(10);
        const bool active = c.visible && c.engaged;
        EXPECT_FLOAT_EQ(data().timerToAttack, active ? 0.25f + 10 * kFrame : 0.25f);
        EXPECT_EQ(animator("Bowman").getFloat("MoveDir"), active ? -1.0f : kUntouched);
        EXPECT_EQ(animator("Bowman").getBool("IsMoving"), !active) << "only an active archer writes it (false)";
        // Expected in all four cases, unlike the facing and IsMoving, which only an active archer
        // changes.
        EXPECT_FLOAT_EQ(body.velocity().x, 0.0f) << "it never walks";
    }
}

TEST_F(Archers, DoesNotCountDownOffScreenEvenWhenItsAttackIsDue) {
    moveCamera(-40.0f);
    putPlayer(7.0f);
    s.step(2);
    // A single counted frame would be enough to attack now, so three seconds without one show that
    // the timer stood still.
    data().timeToAttack = 0.0f;
    s.step(frames(3.0f));
    EXPECT_EQ(takeAttack(), "") << "off screen it never shoots";
    moveCamera(5.0f);
    // Even if the attack falls in the first of these frames it is read once, since the pause drawn
    // after a shot is far longer than the frame left.
    s.step(2);
    EXPECT_EQ(takeAttack(), "Attack_0") << "the moment it is seen again";
}

namespace {

struct HitCase {
    const char* name;
    float dx;            ///< Player x - Shooter x.
    const char* strike;  ///< The object its clip creates.
    float strikeDx;      ///< Where that object is created, from the archer.
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
class ArcherClips : public Archers, public ::testing::WithParamInterface<HitCase> {};

}  // namespace

TEST_P(ArcherClips, ShootOrStrikeTowardThePlayerThroughEventsAndCostAPoint) {
    const HitCase& c = GetParam();
    // Shooter stands apart from Bowman, so the camera has to go there; an archer off screen would
    // not attack at all.
    moveCamera(60.0f);
    putPlayer(x("Shooter") + c.dx);
    s.step(2);
    game::Archer& shooter = archer("Shooter");
    ASSERT_TRUE(shooter.isVisible);
    // Taken before the attack is due, so the loss measured below can come from this attack.
    const int before = points();
    // Raising the timer to the interval makes the attack due in the next frame and leaves the
    // drawn pause as it is.
    data("Shooter").timerToAttack = data("Shooter").timeToAttack;
    ASSERT_TRUE(s.runUntil([&] { return live(c.strike) != nullptr; }, frames(1.0f))) << "the clip creates it";
    EXPECT_TRUE(shooter.attack) << "set by the clip's first event";
    // Measured as soon as the object is found, before an arrow has had time to fly away from where
    // it was created.
    EXPECT_NEAR(live(c.strike)->transform().position().x - x("Shooter"), c.strikeDx, 1e-4f);
    ASSERT_TRUE(s.runUntil([&] { return points() < before; }, frames(1.5f))) << "it reaches the player";
    // The wait ends at the first drop, so this also catches a hit that takes more than one point
    // at once.
    EXPECT_EQ(points(), before - 1);
    EXPECT_TRUE(s.runUntil([&] { return !shooter.attack; }, frames(1.0f))) << "cleared by the clip's last event";
}

// Distances of 6 and 1.5 lie on either side of the 2-unit choice. The created object is on the
// player's side: with the player at -6 it is the left-hand arrow, 0.6 to the archer's left.
INSTANTIATE_TEST_SUITE_P(Sides, ArcherClips,
                         ::testing::Values(HitCase{"ShotToTheLeft", -6.0f, "Attack_RA_L(Clone)", -0.6f},
                                           HitCase{"ShotToTheRight", 6.0f, "Attack_RA_R(Clone)", 0.6f},
                                           HitCase{"StrikeToTheLeft", -1.5f, "Attack_RS_L(Clone)", -0.6f},
                                           HitCase{"StrikeToTheRight", 1.5f, "Attack_RS_R(Clone)", 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });
