// The hero's animations running on the player template: each attack state puts its strike 0.6
// in front of him on the side he faces for as long as its arc plays, holding space chains the
// three cuts of the simple combo and the last one hands control back, and the flinch locks the
// player as it starts and frees him as it ends.

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/hero/hero_stage.h"

namespace {

using engine::Key;
using hero::kDt;

// Gives the suffix used in state and strike names; a direction of zero counts as right.
std::string sideOf(float dir) { return dir < 0.0f ? "L" : "R"; }

struct StrikeCase {
    const char* step;
    float dir;
};
// GoogleTest finds this overload by argument type and prints the case with it, instead of raw
// bytes, when a test fails.
void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.step << (c.dir < 0 ? " facing left" : " facing right"); }

class HeroStrikes : public hero::HeroStage, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(HeroStrikes, AppearInFrontOnTheFacedSideForAsLongAsTheirArcPlays) {
    const StrikeCase& c = GetParam();
    // Step "00" with dir -1 gives the state Attack_00_L and the strike Attack_00_L(Clone), while
    // the trigger set below is plain Attack_00.
    const std::string state = std::string("Attack_") + c.step + "_" + sideOf(c.dir);
    const std::string strikeName = state + "(Clone)";
    // The trigger carries no side, so the direction must be in place before it is set for the
    // controller to enter the matching _L or _R state.
    anim->setFloat("MoveDir", c.dir);
    anim->setTrigger(std::string("Attack_") + c.step);
    ASSERT_TRUE(waitFor([&] { return s.find(strikeName) != nullptr; }, 1.0f)) << "no " << strikeName;
    EXPECT_EQ(anim->currentStateName(), state);

    // Held as a Ref because the strike destroys itself during the test: the Ref then tests false,
    // which is what ends the loop below.
    engine::Ref<engine::GameObject> strike = s.find(strikeName);
    const engine::Vec3 at = strike->transform().position();
    EXPECT_NEAR(at.x, feet().x + 0.6f * c.dir, 1e-4f);
    EXPECT_NEAR(at.y, feet().y, 1e-4f);
    EXPECT_EQ(strike->layer(), layer("PlayerStrike"));
    const auto* area = strike->getComponent<engine::BoxCollider2D>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isTrigger());
    // The trigger must reach well past the player on the side he faces, whichever way that is.
    const engine::Rect b = area->bounds();
    // Distance from the feet to the trigger's far edge, measured the way he faces: the right edge
    // minus the feet, or the feet minus the left edge. It is positive on both sides, so one
    // threshold serves both.
    const float reach = c.dir > 0.0f ? b.x + b.width - feet().x : feet().x - b.x;
    EXPECT_GT(reach, 1.3f);
    EXPECT_GT(b.y + b.height, 1.0f) << "the trigger must reach the height of an enemy's body";

    const auto* arc = strike->getComponent<engine::SpriteRenderer>();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->flipX, c.dir < 0.0f);
    EXPECT_EQ(player->getComponent<engine::SpriteRenderer>()->flipX, c.dir < 0.0f);

    // These two frames already count towards the strike's life, which is why lived starts at 2 *
    // kDt.
    s.step(2);
    ASSERT_TRUE(strike);
    ASSERT_TRUE(arc->sprite);
    // The two digits of the step are split by an underscore: "20" looks for sprites starting with
    // fx/swing_attack2_0_.
    const std::string art = std::string("fx/swing_attack") + c.step[0] + "_" + c.step[1] + "_";
    EXPECT_TRUE(arc->sprite->name.starts_with(art)) << arc->sprite->name;
    keepScreenshot(state);

    // Read while the strike still exists, as its animator goes with it.
    const float lifetime = strike->getComponent<engine::Animator>()->currentStateLength();
    float lived = 2 * kDt;
    // The limit of two seconds keeps a strike that never disappears from hanging the test.
    while (strike && lived < 2.0f) {
        s.step();
        lived += kDt;
    }
    EXPECT_NEAR(lived, lifetime, 2 * kDt);
}

INSTANTIATE_TEST_SUITE_P(EachStepAndSide, HeroStrikes,
                         ::testing::Values(StrikeCase{"00", 1}, StrikeCase{"00", -1}, StrikeCase{"01", 1},
                                           StrikeCase{"01", -1}, StrikeCase{"02", 1}, StrikeCase{"02", -1},
                                           StrikeCase{"10", 1}, StrikeCase{"10", -1}, StrikeCase{"11", 1},
                                           StrikeCase{"11", -1}, StrikeCase{"20", 1}, StrikeCase{"20", -1}),
                         [](const auto& info) {
                             return std::string("Attack_") + info.param.step + "_" + sideOf(info.param.dir);
                         });

class HeroCombo : public hero::HeroStage, public ::testing::WithParamInterface<float> {};

TEST_P(HeroCombo, HeldSpacePlaysTheThreeCutsAndTheLastHandsControlBack) {
    const float dir = GetParam();
    const std::string side = sideOf(dir);
    const std::string last = "Attack_02_" + side;
    anim->setFloat("MoveDir", dir);

    // Starting with the current state keeps back() valid in watch and puts the opening Idle into
    // the list.
    std::vector<std::string> states{anim->currentStateName()};
    std::vector<std::string> strikes;
    bool lockedThroughout = true;
    const auto watch = [&] {
        // A state is added only when it differs from the last one, so the closing Idle is recorded
        // again. Strikes are instead kept once per name, in order of first appearance, since one
        // stays in the world for many frames.
        if (anim->currentStateName() != states.back()) states.push_back(anim->currentStateName());
        for (const std::string& name : objectsNamed("Attack_"))
            if (std::find(strikes.begin(), strikes.end(), name) == strikes.end()) strikes.push_back(name);
    };
    s.hold(Key::Space);
    ASSERT_TRUE(waitFor(
        [&] {
            watch();
            // The lock is checked only after the first change of state, because the player is
            // still free while he stands in Idle.
            if (states.size() > 1) lockedThroughout = lockedThroughout && !pm->canMove && !pm->canJump;
            return states.back() == last;
        },
        2.0f));
    // Let go while the last cut plays, so that a key still held cannot start another combo when
    // control returns.
    s.release(Key::Space);

    float lastStepPlayed = 0.0f;
    ASSERT_TRUE(waitFor(
        [&] {
            watch();
            // Regained movement ends the wait before the counter grows, so lastStepPlayed adds up
            // only the frames in which the last cut still held the player.
            if (pm->canMove) return true;
            lockedThroughout = lockedThroughout && !pm->canJump;
            lastStepPlayed += kDt;
            return false;
        },
        2.0f));
    const std::vector<std::string> expected{"Idle", "Attack_00_" + side, "Attack_01_" + side, last, "Idle"};
    EXPECT_EQ(states, expected);
    const std::vector<std::string> cuts{"Attack_00_" + side + "(Clone)", "Attack_01_" + side + "(Clone)",
                                        last + "(Clone)"};
    EXPECT_EQ(strikes, cuts);
    EXPECT_TRUE(lockedThroughout) << "the player must stay locked from the first cut to the end of the last";
    EXPECT_TRUE(pm->canJump);
    // Control comes back with the last cut's end, from its event, not before or long after.
    const float lastLength = anim->controllerAsset()
                                 ->states[static_cast<std::size_t>(anim->controllerAsset()->stateIndex(last))]
                                 .clip->length;
    // Two frames of slack cover events and state changes that are seen only at whole frames.
    EXPECT_NEAR(lastStepPlayed, lastLength, 2 * kDt);
}

INSTANTIATE_TEST_SUITE_P(BothSides, HeroCombo, ::testing::Values(1.0f, -1.0f),
                         [](const auto& info) { return sideOf(info.param) == "R" ? "FacingRight" : "FacingLeft"; });

struct HurtCase {
    const char* name;
    bool midCombo;
};
void PrintTo(const HurtCase& c, std::ostream* os) { *os << c.name; }

class HeroFlinch : public hero::HeroStage, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(HeroFlinch, LocksAsItStartsAndFreesThePlayerAsItEnds) {
    if (GetParam().midCombo) {
        // Started by a direct call rather than a key. MoveDir is left at its initial 1, so the
        // combo opens with the right-hand state.
        combat->simple_attack();
        ASSERT_TRUE(waitFor([&] { return anim->currentStateName() == "Attack_00_R"; }, 0.5f));
    }
    anim->setTrigger("Attacked");
    // Gives the trigger time to be taken and the clip's first events time to run; the same two
    // frames are the starting value of locked below.
    s.step(2);
    ASSERT_EQ(anim->currentStateName(), "Attacked");
    EXPECT_FALSE(pm->canMove);
    EXPECT_FALSE(pm->canJump);
    // The flinch breaks off the combo, so nothing but its own end can free the player.
    EXPECT_FALSE(combat->isSequenceRunning("simpleAttackEvent"));
    EXPECT_FALSE(combat->simpleAttackEventStarted);

    float locked = 2 * kDt;
    ASSERT_TRUE(waitFor(
        [&] {
            if (pm->canMove && pm->canJump) return true;
            locked += kDt;
            return false;
        },
        1.0f));
    // The time spent locked must match the clip's length, which shows that the release comes from
    // the end of the flinch and not from a leftover of the combo.
    EXPECT_NEAR(locked,
                anim->controllerAsset()
                    ->states[static_cast<std::size_t>(anim->controllerAsset()->stateIndex("Attacked"))]
                    .clip->length,
                2 * kDt);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

INSTANTIATE_TEST_SUITE_P(From, HeroFlinch, ::testing::Values(HurtCase{"Standing", false}, HurtCase{"MidCombo", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
