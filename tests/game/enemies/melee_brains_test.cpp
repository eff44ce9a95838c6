// The melee and witch brains on a real floor with real arenas: chase, stand and attack, walk
// home (reach 3 and home slack 1, strictly farther walks), the attack timer per variant, attacks
// that hold the brain, and lunges that suspend it.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "game/animation_events/events.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "game/enemies/enemy_witch.h"
#include "tests/game/enemies/fight_fixture.h"

using engine::RigidbodyConstraints;

namespace {

class Brains : public fight_fixture::Fight {
protected:
    void SetUp() override {
        load("Melee");
        s.step();
    }
    /// Puts the enemy and the player where a case wants them and runs one frame, in which the
    /// arena sees the player and the brain decides from exactly these positions.
    void stage(std::string_view enemy, float enemyX, float playerX) {
        place(enemy, enemyX);
        place("Player", playerX);
        s.step();
    }
    float moveDir(std::string_view enemy) { return animator(enemy).getFloat("MoveDir"); }
    float x(std::string_view enemy) { return object(enemy).transform().position().x; }
    /// The attack variant whose trigger is set, cleared again; -1 when none is.
    int takeAttack(std::string_view enemy) {
        for (int n = 0; n < 3; ++n) {
            const std::string trigger = "Attack_" + std::to_string(n);
            if (animator(enemy).getTrigger(trigger)) {
                animator(enemy).resetTrigger(trigger);
                return n;
            }
        }
        return -1;
    }
};

/// A facing no brain writes: what "MoveDir" reads when the frame left it alone.
constexpr float kUntouched = 0.5f;

struct StepCase {
    const char* name;
    const char* enemy;
    float enemyX;
    float playerX;
    bool engaged;
    float moveDir;  ///< Facing after the frame; kUntouched when the brain does not write it.
    float vx;       ///< Horizontal velocity after the frame: 0 stands, +-2 walks.
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
class BrainSteps : public Brains, public ::testing::WithParamInterface<StepCase> {};

}  // namespace

TEST_P(BrainSteps, ChaseStandOrWalkHome) {
    const StepCase& c = GetParam();
    animator(c.enemy).setFloat("MoveDir", kUntouched);
    stage(c.enemy, c.enemyX, c.playerX);
    ASSERT_EQ(data(c.enemy).place->getComponent<game::EnemyPlace>()->hasPlayer, c.engaged);
    EXPECT_EQ(moveDir(c.enemy), c.moveDir);
    EXPECT_FLOAT_EQ(body(c.enemy).velocity().x, c.vx);
    const bool melee = object(c.enemy).getComponent<game::Enemy_0>() != nullptr;
    if (!melee) {
        EXPECT_EQ(body(c.enemy).constraints(), RigidbodyConstraints::FreezeRotation) << "the witch leaves them alone";
        return;
    }
    EXPECT_EQ(animator(c.enemy).getBool("IsMoving"), c.vx != 0.0f);
    const bool standsInReach = c.engaged && c.vx == 0.0f;
    EXPECT_EQ(body(c.enemy).constraints(),
              standsInReach ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::FreezeRotation);
}

// Grunt's arena is at x = -3.7, so its home is -3 (truncated toward zero, not rounded or floored).
// The player at -100 is in no arena.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, BrainSteps,
    ::testing::Values(StepCase{"MeleeInReachStands", "Grunt", 0, 3, true, 1, 0},
                      StepCase{"MeleeJustOutOfReachWalks", "Grunt", 0, 3.01f, true, 1, 2},
                      StepCase{"MeleeChasesLeft", "Grunt", 0, -3.01f, true, -1, -2},
                      StepCase{"MeleePlayerStraightAboveFacesRight", "Grunt", 0, 0, true, 1, 0},
                      StepCase{"MeleeOneFromHomeStops", "Grunt", -4, -100, false, kUntouched, 0},
                      StepCase{"MeleeFartherLeftOfHomeWalksBack", "Grunt", -4.01f, -100, false, 1, 2},
                      StepCase{"MeleeFartherRightOfHomeWalksBack", "Grunt", -1.99f, -100, false, -1, -2},
                      StepCase{"MeleeOneRightOfHomeStops", "Grunt", -2, -100, false, kUntouched, 0},
                      StepCase{"WitchInReachStands", "Witch", 100, 103, true, 1, 0},
                      StepCase{"WitchJustOutOfReachWalks", "Witch", 100, 103.01f, true, 1, 2},
                      StepCase{"WitchAtHomeWatchesThePlayer", "Witch", 100.5f, 200, false, 1, 0},
                      StepCase{"WitchOneFromHomeStops", "Witch", 101, 200, false, 1, 0},
                      StepCase{"WitchWalksHome", "Witch", 101.01f, 200, false, -1, -2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Brains, AMeleeEnemyWithoutAnArenaChasesThePlayerAnywhere) {
    s.step();
    EXPECT_EQ(moveDir("Roamer"), -1.0f);
    EXPECT_TRUE(animator("Roamer").getBool("IsMoving"));
    EXPECT_FLOAT_EQ(body("Roamer").velocity().x, -2.0f);
}

TEST_F(Brains, TheAttackTimerWaitsLongerAfterAHeavierVariant) {
    stage("Grunt", 0, 1);
    std::set<int> seen;
    int attacks = 0;
    int frames = 0;
    float waited = data("Grunt").timeToAttack;
    for (int frame = 0; frame < 6000 && (seen.size() < 3 || attacks < 12); ++frame) {
        s.step();
        ++frames;
        const int n = takeAttack("Grunt");
        if (n < 0) continue;
        ++attacks;
        seen.insert(n);
        // Fired in the first frame the gathered time reached the interval drawn before.
        EXPECT_NEAR(frames * fight_fixture::kFrame, waited, fight_fixture::kFrame + 1e-4f);
        const float next = data("Grunt").timeToAttack;
        EXPECT_GE(next, 0.5f * n + 1.0f) << "after Attack_" << n;
        EXPECT_LE(next, 0.5f * n + 2.0f) << "after Attack_" << n;
        EXPECT_EQ(data("Grunt").timerToAttack, 0.0f);
        waited = next;
        frames = 0;
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "attacksAmount 3: variants 0 to 2";
}

TEST_F(Brains, TheAttackTimerOnlyRunsWhileStanding) {
    stage("Grunt", 0, 1);
    s.step(10);
    const float gathered = data("Grunt").timerToAttack;
    ASSERT_GT(gathered, 0.0f);
    place("Player", 20);  // still in the arena, out of reach
    s.step(10);
    EXPECT_EQ(data("Grunt").timerToAttack, gathered) << "kept across the chase";
}

namespace {
class BothBrains : public Brains, public ::testing::WithParamInterface<const char*> {
protected:
    float home() { return std::string_view(GetParam()) == "Grunt" ? 0.0f : 100.0f; }
};
}  // namespace

TEST_P(BothBrains, DoNotFollowDuringAnAttack) {
    const char* enemy = GetParam();
    stage(enemy, home(), home() + 1);
    object(enemy).getComponent<game::EnemyBrain>()->setAttackTrue();
    place("Player", home() + 6);
    s.step(20);
    EXPECT_FLOAT_EQ(x(enemy), home());
    EXPECT_FLOAT_EQ(body(enemy).velocity().x, 0.0f);

    object(enemy).getComponent<game::EnemyBrain>()->setAttackFalse();
    s.step(2);
    EXPECT_GT(x(enemy), home()) << "follows once the attack is over";
}

TEST_P(BothBrains, AreSuspendedDuringALunge) {
    const char* enemy = GetParam();
    stage(enemy, home(), home() - 5);  // the player to the left, out of reach
    ASSERT_EQ(moveDir(enemy), -1.0f);
    animator(enemy).setFloat("MoveDir", 1);
    auto& events = *object(enemy).getComponent<game::Events>();
    events.move("1_5");
    s.step(5);
    EXPECT_EQ(moveDir(enemy), 1.0f) << "no steering while the lunge runs";
    EXPECT_GT(x(enemy), home()) << "the push carries it away from the player";
    EXPECT_EQ(body(enemy).constraints(), RigidbodyConstraints::FreezeRotation);

    events.setGlideFalse();
    s.step();
    EXPECT_EQ(moveDir(enemy), -1.0f);
    EXPECT_FLOAT_EQ(body(enemy).velocity().x, -2.0f);
}

INSTANTIATE_TEST_SUITE_P(Brains, BothBrains, ::testing::Values("Grunt", "Witch"),
                         [](const auto& info) { return std::string(info.param); });

namespace {
struct SwingCase {
    const char* scene;
    const char* enemy;
    bool strikes;
};
void PrintTo(const SwingCase& c, std::ostream* os) { *os << c.enemy; }
class EnemySwings : public fight_fixture::Fight, public ::testing::WithParamInterface<SwingCase> {};
}  // namespace

TEST_P(EnemySwings, ComeOnlyFromEnemiesThatABrainDrives) {
    const SwingCase& c = GetParam();
    load(c.scene);
    s.step();
    animator(c.enemy).setFloat("MoveDir", -1);
    object(c.enemy).getComponent<game::Events>()->createSwing("00_R");
    engine::GameObject* strike = s.find("Attack_00_R(Clone)");
    ASSERT_EQ(strike != nullptr, c.strikes);
    if (strike) {
        EXPECT_EQ(strike->transform().position(), object(c.enemy).transform().position() + engine::Vec3(-0.6f, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemySwings,
                         ::testing::Values(SwingCase{"Melee", "Grunt", true}, SwingCase{"Melee", "Witch", true},
                                           SwingCase{"Health", "Target", false}),
                         [](const auto& info) { return std::string(info.param.enemy); });
