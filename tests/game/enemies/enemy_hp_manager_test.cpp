// Enemy health and defence: the damage rule by broken defence, the blink of an intact defence,
// the hit cooldown, the hit effect and flinch, death with remains and pickups, and bosses that
// hand over to their stage director instead of dying.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/animation_events/events.h"
#include "game/bosses/boss_data.h"
#include "tests/game/enemies/fight_fixture.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/log_capture.h"

using engine::GameObject;
using game::EnemyHPManager;

namespace {

class EnemyHealth : public fight_fixture::Fight {
protected:
    /// Loads the scene with Target's points as given; its start has run.
    void start(int hp, int def) {
        // Loading does not yet run the starts, so points written between the load and the first
        // step are the ones the rows are filled from. Written after the step, they would no longer
        // match the icons.
        load("Health");
        EnemyHPManager& target = health("Target");
        target.HPPoints = hp;
        target.DefPoints = def;
        s.step();
    }
    EnemyHPManager& target() { return health("Target"); }
    GameObject& hpRow() { return object("Target").transform().find("HP")->gameObject(); }
    GameObject& defRow() { return object("Target").transform().find("Def")->gameObject(); }
    int hitEffects() {
        // A hit may create any one of four effects, Ad_0 to Ad_3, so the count adds up all four
        // names.
        int n = 0;
        for (int i = 0; i < 4; ++i) n += objects("Ad_" + std::to_string(i) + "(Clone)");
        return n;
    }
    // Needs at least one icon left in the defence row, since it reads the first child without
    // looking at the count.
    float firstDefAlpha() {
        return defRow().transform().child(0).gameObject().getComponent<engine::SpriteRenderer>()->color.a;
    }
};

}  // namespace

TEST_F(EnemyHealth, StartFillsBothRowsAndKeepsTheDefenceItStartedWith) {
    start(5, 4);
    EXPECT_EQ(target().getHP(), 5);
    EXPECT_EQ(target().getDefPoints(), 4);
    EXPECT_EQ(target().startDef, 4);
}

// ---- the damage rule --------------------------------------------------------------------------

namespace {
// The damage is half the broken points, rounded up. With 5 at the start and 2 left, 3 are broken
// and the strike takes 2; with none left, 5 are broken and it takes 3. An enemy that never had
// defence loses 1, although nothing was broken.
struct DamageCase {
    int startDef;
    int defLeft;
    int damage;  ///< 0: the defence blinks.
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.defLeft << " of " << c.startDef << " defence left"; }
class DamageRule : public EnemyHealth, public ::testing::WithParamInterface<DamageCase> {};
}  // namespace

TEST_P(DamageRule, GrowsWithTheDefenceBroken) {
    const DamageCase& c = GetParam();
    start(10, c.startDef);
    // One call per point to break, 4 down to 1 being three calls. They can share a frame because
    // defence strikes have no cooldown.
    for (int i = c.defLeft; i < c.startDef; ++i) target().damageDef();
    s.step();
    ASSERT_EQ(target().DefPoints, c.defLeft);
    // Defence strikes play the same sound, so those from the loop are counted first and subtracted
    // below.
    const int hitSounds = sounds("enemyAttacked");

    target().damageHP();
    EXPECT_EQ(target().HPPoints, 10 - c.damage);
    EXPECT_EQ(icons(hpRow()), 10 - c.damage) << "the row follows the points";
    EXPECT_EQ(target().blinking, c.damage == 0);
    EXPECT_EQ(sounds("enemyAttacked") - hitSounds, c.damage == 0 ? 0 : 1);
    EXPECT_EQ(hitEffects(), c.damage == 0 ? 0 : 1);
    EXPECT_EQ(animator("Target").getTrigger("Attacked"), c.damage != 0);
}

INSTANTIATE_TEST_SUITE_P(BrokenDefence, DamageRule,
                         ::testing::Values(DamageCase{4, 4, 0}, DamageCase{4, 3, 1}, DamageCase{4, 2, 1},
                                           DamageCase{4, 1, 2}, DamageCase{4, 0, 2}, DamageCase{5, 5, 0},
                                           DamageCase{5, 4, 1}, DamageCase{5, 2, 2}, DamageCase{5, 0, 3},
                                           DamageCase{0, 0, 1}));

// Neither strike may cost HP while all 4 points stand. The second falls inside the blink, and a
// restart there would show up as a longer total time or an extra fade.
TEST_F(EnemyHealth, AnIntactDefenceBlinksThreeTimesAndAHitMeanwhileDoesNotRestartIt) {
    start(5, 4);
    target().damageHP();
    int fadedOut = 0;
    bool wasVisible = true;
    int frames = 0;
    // The frame limit ends the loop if the blink never does; the check after it then fails instead
    // of the test hanging.
    while (target().blinking && frames < 400) {
        s.step();
        ++frames;
        // Past the cooldown, during the first fade: the blink must run on as it was.
        if (frames == 10) target().damageHP();
        const float alpha = firstDefAlpha();
        // Counts the change from visible to invisible, so a fade that stays at zero for several
        // frames still counts once.
        if (wasVisible && alpha <= 0.0f) ++fadedOut;
        wasVisible = alpha > 0.0f;
        for (const engine::Transform* icon : defRow().transform().children())
            EXPECT_EQ(icon->gameObject().getComponent<engine::SpriteRenderer>()->color.a, alpha)
                << "the row fades as one";
    }
    EXPECT_FALSE(target().blinking);
    EXPECT_EQ(fadedOut, 3);
    EXPECT_GE(firstDefAlpha(), 1.0f);
    EXPECT_EQ(target().HPPoints, 5);
    // The extra strike comes after the 0.1 s cooldown has passed, so a blink restarted by it would
    // run beyond this tolerance.
    EXPECT_NEAR(frames * fight_fixture::kFrame, 1.0f, 0.1f) << "three cycles of about a third of a second";
}

TEST_F(EnemyHealth, ABlinkEndsWhenTheSpecialComboBreaksTheWholeDefenceDuringIt) {
    // A simple strike on an intact defence starts the blink; the special combo's spin then breaks
    // both points before it is over, and the row it fades is empty.
    start(5, 2);
    // Set up before the first strike so that anything logged while the blink works on an emptied
    // row is caught.
    testing_support::LogCapture log;
    target().damageHP();
    ASSERT_TRUE(target().blinking);
    // Five frames are far short of the blink's full second, so the row is emptied in the middle of
    // a fade.
    s.step(5);
    target().damageDef();
    target().damageDef();
    // The blink has to notice by itself, within these frames, that its icons are gone; no further
    // strike tells it.
    s.step(5);
    ASSERT_EQ(icons(defRow()), 0);
    EXPECT_FALSE(target().blinking) << "nothing is left to blink";
    EXPECT_EQ(log.lines().size(), 0u) << log.all();

    // The defence is broken, so the next strike takes HP.
    s.runFor(0.2f);
    // The wait above outlasts the cooldown from the first strike. Both of 2 points are broken, so
    // this strike takes 1 and leaves 4 of 5 HP.
    target().damageHP();
    EXPECT_EQ(target().HPPoints, 4);
}

namespace {
struct CooldownCase {
    float gap;  ///< Seconds between two simple strikes.
    int lost;
};
void PrintTo(const CooldownCase& c, std::ostream* os) { *os << c.gap << " s apart"; }
class HitCooldown : public EnemyHealth, public ::testing::WithParamInterface<CooldownCase> {};
}  // namespace

// Without defence each accepted strike costs exactly 1 HP, so the HP lost equals the number of
// strikes accepted. The gaps of 0.05 and 0.15 s lie on either side of the 0.1 s limit.
TEST_P(HitCooldown, IgnoresASecondStrikeWithinATenthOfASecond) {
    start(5, 0);
    target().damageHP();
    s.runFor(GetParam().gap);
    target().damageHP();
    EXPECT_EQ(5 - target().HPPoints, GetParam().lost);
}

INSTANTIATE_TEST_SUITE_P(Gaps, HitCooldown, ::testing::Values(CooldownCase{0.05f, 1}, CooldownCase{0.15f, 2}));

// The attacked flag marks the cooldown. It must be set even when the defence takes the strike and
// no HP is lost, and be clear again 0.15 s later.
TEST_F(EnemyHealth, ABlinkingHitStillStartsTheCooldown) {
    start(5, 4);
    target().damageHP();
    EXPECT_TRUE(target().attacked);
    s.runFor(0.15f);
    EXPECT_FALSE(target().attacked);
}

TEST_F(EnemyHealth, DefenceStrikesBreakOnePointEachAndNothingOnceNoneIsLeft) {
    start(5, 2);
    target().damageDef();
    // No step separates the two calls, so the second must take another icon than the one the first
    // has just removed.
    target().damageDef();
    EXPECT_EQ(sounds("enemyAttacked"), 2) << "no cooldown on defence strikes";
    EXPECT_EQ(icons(defRow()), 0) << "two strikes in one frame take two icons";
    s.step();
    EXPECT_EQ(target().DefPoints, 0);
    EXPECT_EQ(icons(defRow()), 0);

    // With nothing left the call must do nothing at all: the points stay at 0 instead of going
    // negative and the sound count stays at 2.
    target().damageDef();
    EXPECT_EQ(target().DefPoints, 0);
    EXPECT_EQ(sounds("enemyAttacked"), 2) << "not even a sound";
}

// ---- hit effect and flinch ----------------------------------------------------------------------

namespace {
struct HitCase {
    const char* name;
    float moveDir;
    bool lunging;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
class Hits : public EnemyHealth, public ::testing::WithParamInterface<HitCase> {};
}  // namespace

// The effect's x scale is a copy of the animator's MoveDir, so -1 mirrors it for an enemy heading
// left. A lunge, marked by glide on Events, holds back the flinch but not the effect.
TEST_P(Hits, FaceTheEnemysHeadingAndFlinchUnlessItLunges) {
    const HitCase& c = GetParam();
    start(5, 0);
    animator("Target").setFloat("MoveDir", c.moveDir);
    object("Target").getComponent<game::Events>()->glide = c.lunging;
    target().damageHP();

    GameObject* effect = nullptr;
    // Which of the four effects appears is not fixed, so the search stops at the first name found.
    for (int i = 0; i < 4 && !effect; ++i) effect = s.find("Ad_" + std::to_string(i) + "(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), object("Target").transform().position());
    EXPECT_EQ(effect->transform().localScale().x, c.moveDir);
    EXPECT_EQ(effect->transform().localScale().y, 1.0f);
    EXPECT_EQ(animator("Target").getTrigger("Attacked"), !c.lunging);

    s.runFor(0.45f);
    EXPECT_EQ(hitEffects(), 0) << "gone after 0.4 s";
}

INSTANTIATE_TEST_SUITE_P(Heading, Hits,
                         ::testing::Values(HitCase{"Right", 1, false}, HitCase{"Left", -1, false},
                                           HitCase{"Lunging", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- death ----------------------------------------------------------------------------------------

namespace {
struct DeathCase {
    const char* name;
    bool dontCreateHP;
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }
class Deaths : public EnemyHealth, public ::testing::WithParamInterface<DeathCase> {};
}  // namespace

// The one HP point goes with a single strike, since no defence means a damage of 1. The sound
// comes at once, while the remains, the pickup and the enemy's removal are checked a frame later.
TEST_P(Deaths, LeaveRemainsAndASnareAndAPickupBurstUnlessTurnedOff) {
    load("Health");
    health("Target").HPPoints = 1;
    health("Target").DefPoints = 0;
    health("Target").dontCreateHP = GetParam().dontCreateHP;
    s.step();
    // Set after the start and before the strike, so that the remains have a heading to take over.
    animator("Target").setFloat("MoveDir", -1);
    // Copied now because the enemy no longer exists when the positions are compared.
    const engine::Vec3 at = object("Target").transform().position();
    target().damageHP();
    EXPECT_EQ(sounds("deathSnare"), 1);
    s.step();

    EXPECT_EQ(s.find("Target"), nullptr) << "the enemy is gone with its rows";
    GameObject* burst = s.find("HPPointsSpawn(Clone)");
    if (GetParam().dontCreateHP) {
        EXPECT_EQ(burst, nullptr);
    } else {
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->transform().position(), at + engine::Vec3(0, 3, 0));
    }
    GameObject* remains = s.find("Target Remains");
    ASSERT_NE(remains, nullptr);
    EXPECT_EQ(remains->transform().position(), at + engine::Vec3(0, -0.1f, 0));
    const auto& look = *remains->getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(look.sortingLayer, "Enemy");
    EXPECT_EQ(look.sortingOrder, 2 + 3);
    const auto& pose = *remains->getComponent<engine::Animator>();
    // The remains have an animator of their own, so heading and Death trigger must be handed over
    // for them to fall the way the enemy faced.
    EXPECT_EQ(pose.getFloat("MoveDir"), -1.0f);
    EXPECT_TRUE(pose.getTrigger("Death"));
    EXPECT_TRUE(look.flipX) << "mirrored like the enemy it was";
}

INSTANTIATE_TEST_SUITE_P(Pickups, Deaths,
                         ::testing::Values(DeathCase{"WithPickup", false}, DeathCase{"WithoutPickup", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyHealth, ABossAtZeroHPCallsItsDirectorAndStays) {
    load("Health");
    // Added before the first step, so the health's start already finds a director on its object.
    auto& director = object("Target").addComponent<game::BossData>();
    // A boss number with no stage events: the director only counts the stage, so what is left
    // of the row is what the health left.
    director.type = 9;
    health("Target").HPPoints = 2;
    health("Target").DefPoints = 0;
    s.step();
    target().damageHP();
    // Longer than the 0.1 s cooldown, or the second strike would be ignored and the HP would stop
    // at 1.
    s.runFor(0.15f);
    target().damageHP();
    s.step();

    EXPECT_EQ(director.curStage, 1) << "one stage used up";
    EXPECT_NE(s.find("Target"), nullptr);
    EXPECT_EQ(s.find("HPPointsSpawn(Clone)"), nullptr);
    EXPECT_EQ(s.find("Target Remains"), nullptr);
    EXPECT_EQ(sounds("deathSnare"), 0);
    // The first strike takes the HP from 2 to 1 and removes an icon. The second reaches 0 and
    // calls the director, leaving the last icon in place.
    EXPECT_EQ(icons(hpRow()), 1) << "its row is the director's to clear";
}

// Here the start itself uses up a stage, without a strike. Both rows stay empty, yet startDef is
// still recorded.
TEST_F(EnemyHealth, ABossInStageModeHandsOverAtStartWithoutFillingItsRows) {
    load("Health");
    auto& director = object("Target").addComponent<game::BossData>();
    health("Target").a = true;
    s.step();
    EXPECT_EQ(director.curStage, 1);
    EXPECT_EQ(target().getHP(), 0);
    EXPECT_EQ(target().getDefPoints(), 0);
    EXPECT_EQ(target().startDef, 4);
}

// Icons one unit wide stand one unit apart around x = 0, so icon i of n sits at i - (n - 1) / 2:
// three give -1, 0 and 1, two give -0.5 and 0.5.
TEST_F(EnemyHealth, RowsStayCentredOverTheHeadAsIconsGo) {
    start(3, 0);
    const engine::SpritePtr sprite = world_fixture::sprite("icon");  // one unit wide
    // Gives every icon a known width, since the spacing follows from it.
    for (engine::Transform* icon : hpRow().transform().children())
        icon->gameObject().getComponent<engine::SpriteRenderer>()->sprite = sprite;
    s.step();
    const auto xs = [&] {
        std::vector<float> out;
        for (const engine::Transform* icon : hpRow().transform().children()) out.push_back(icon->localPosition().x);
        return out;
    };
    EXPECT_EQ(xs(), (std::vector<float>{-1.0f, 0.0f, 1.0f}));
    // Takes an icon straight from the row, without a strike. The remaining ones are compared after
    // the next step, once they have moved back to the middle.
    target().removeHPFromPanel();
    s.step();
    EXPECT_EQ(xs(), (std::vector<float>{-0.5f, 0.5f}));
}
