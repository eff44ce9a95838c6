// The player's strike objects against real hit areas: what each kind of strike does, the hit
// effect and the enemy's shadow of defence strikes, the marker that blocks every strike, a strike
// across two enemies, boss 2's health, and strikes that follow the player.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/bosses/boss2_hp_manager.h"
#include "game/bosses/boss_data.h"
#include "game/player/player_cant_attack.h"
#include "tests/game/enemies/fight_fixture.h"
#include "tests/game/ui/world_fixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Shared by the strike tests below: `start` comes first, since it loads the scene that `strike`
// then puts a prefab into. Health, icons and shadows are read afterwards through the helpers of
// the fight fixture.
class PlayerStrikes : public fight_fixture::Fight {
protected:
    /// The Health scene with Target's and Twin's defence as given, started.
    void start(int def) {
        // The defence goes in after the load, which brings the objects, and before the first step,
        // so no frame runs with the scene's own values.
        load("Health");
        health("Target").DefPoints = def;
        health("Twin").DefPoints = def;
        s.step();
    }
    /// Creates a strike at (x, 0) and runs frames until the physics has reported what it touches.
    GameObject& strike(std::string_view name, float x) {
        // Throws because gtest's ASSERT macros need a function returning void, and this one
        // returns a reference. That reference is good only while the strike lives.
        GameObject* made = s.engine().instantiate("Prefabs/FX/Swings/" + std::string(name), Vec3(x, 0, 0));
        if (!made) throw std::runtime_error("no strike " + std::string(name));
        s.step(2);
        return *made;
    }
};

// Losses are counted from 5 health and from `def`. `effect` is a column of its own because it
// doesn't follow from `defLost`: a defence strike on an enemy with no defence takes nothing and
// still shows it.
struct StrikeCase {
    const char* name;
    const char* strike;
    int def;  ///< Target's defence at start.
    bool blocked;
    int hpLost;
    int defLost;
    bool effect;  ///< The hit effect and the shadow.
};
// gtest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }
// WithParamInterface rather than TestWithParam, as the fixture is already a gtest test through its
// base and must not inherit it twice.
class StrikeKinds : public PlayerStrikes, public ::testing::WithParamInterface<StrikeCase> {};

}  // namespace

TEST_P(StrikeKinds, HurtHPOrBreakDefenceUnlessTheMarkerBlocksThem) {
    const StrikeCase& c = GetParam();
    start(c.def);
    // Sets the static alone, with no marker object in the scene. It must come before the strike,
    // whose hit is dealt within the two frames that `strike` runs.
    game::PlayerCantAttack::instance = c.blocked;
    const GameObject& made = strike(c.strike, 0);

    EXPECT_EQ(5 - health("Target").HPPoints, c.hpLost);
    EXPECT_EQ(c.def - health("Target").DefPoints, c.defLost);
    // The effect's name is built from the strike's, so Attack_01_L must leave
    // Attack_01_L_Effect(Clone).
    GameObject* effect = s.find(std::string(c.strike) + "_Effect(Clone)");
    EXPECT_EQ(effect != nullptr, c.effect);
    EXPECT_EQ(objects("Shade"), c.effect ? 1 : 0);
    if (effect) {
        EXPECT_EQ(effect->transform().position(), made.transform().position());
    }
    // Twin stands beyond a strike at x 0; the test across two enemies puts its strike at 1.25 to
    // touch both.
    EXPECT_EQ(health("Twin").HPPoints, 5) << "out of reach";
}

// The names become part of the test names, where gtest allows no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Kinds, StrikeKinds,
                         ::testing::Values(StrikeCase{"Simple", "Attack_00_R", 0, false, 1, 0, false},
                                           StrikeCase{"Defence", "Attack_01_L", 4, false, 0, 1, true},
                                           StrikeCase{"DefenceWithNoneLeft", "Attack_01_L", 0, false, 0, 0, true},
                                           StrikeCase{"SimpleBlocked", "Attack_00_R", 0, true, 0, 0, false},
                                           StrikeCase{"DefenceBlocked", "Attack_01_L", 4, true, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerStrikes, TheHitEffectGoesAfterSixTenthsOfASecond) {
    start(4);
    strike("Attack_01_R", 0);
    // With the two frames already run by `strike`, at 1/64 s each, this comes to about 0.58 s,
    // just short of the end; the next 0.1 s goes well past it.
    s.runFor(0.55f);
    EXPECT_EQ(objects("Attack_01_R_Effect(Clone)"), 1);
    s.runFor(0.1f);
    EXPECT_EQ(objects("Attack_01_R_Effect(Clone)"), 0);
}

TEST_F(PlayerStrikes, AStrikeAcrossTwoEnemiesHurtsEachOnce) {
    start(0);
    strike("Attack_00_R", 1.25f);
    s.runFor(1.0f);  // long past the hit cooldown, still overlapping both
    EXPECT_EQ(health("Target").HPPoints, 4);
    EXPECT_EQ(health("Twin").HPPoints, 4);
}

namespace {
// `direction` is the sign of the slide along x: -1 to the left, 1 to the right.
struct ShadowCase {
    const char* strike;
    float direction;
};
void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.strike; }
class Shadows : public PlayerStrikes, public ::testing::WithParamInterface<ShadowCase> {};
}  // namespace

TEST_P(Shadows, SlideFourUnitsTheStrikesWayWhileFadingForHalfASecond) {
    const ShadowCase& c = GetParam();
    start(4);
    GameObject& target = object("Target");
    // Scale, sprite, material and mirroring are all given values of the test's own, so a shadow
    // left with default looks would not pass for a copy.
    target.transform().setLocalScale(Vec3(1.5f, 1.5f, 1));
    auto& look = *target.getComponent<engine::SpriteRenderer>();
    look.sprite = world_fixture::sprite("foe");
    look.material = engine::Material::Flat;
    animator("Target").setFloat("MoveDir", -1);
    s.step();  // the animator mirrors the sprite
    ASSERT_TRUE(look.flipX);

    // Not made through `strike`, which always runs two frames: the figures below need the very
    // frame in which the shadow appears.
    GameObject* made = s.engine().instantiate("Prefabs/FX/Swings/" + std::string(c.strike), Vec3(0, 0, 0));
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(s.runUntil([&] { return s.find("Shade") != nullptr; }, 10));
    const float fromX = target.transform().position().x;
    GameObject& shadow = *s.find("Shade");
    // A reference to the shadow's live renderer, so the later readings of its alpha are current.
    // It dies with the shadow, which is why the last check searches by name.
    const auto& copy = *shadow.getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(copy.sprite, look.sprite);
    EXPECT_TRUE(copy.flipX);
    EXPECT_EQ(copy.material, engine::Material::Flat);
    EXPECT_EQ(copy.sortingLayer, "Enemy");
    EXPECT_EQ(copy.sortingOrder, 2);
    EXPECT_EQ(shadow.transform().localScale(), Vec3(1.5f, 1.5f, 1));
    // The first step is taken in the frame of the hit: 1/64 s of the half second.
    EXPECT_FLOAT_EQ(shadow.transform().position().x, fromX + c.direction * 0.125f);
    // Alpha falls from 1 to 0 in half a second, so a frame takes 2/64 and leaves 0.96875.
    EXPECT_EQ(copy.color, engine::Color(0, 0, 0, 1.0f - 2.0f * fight_fixture::kFrame));

    s.engine().destroy(*made);  // strikes live shorter than their shadows
    // 16 frames with the first, a quarter of a second: half the fade and, at 8 units a second, 2
    // units.
    s.step(15);
    EXPECT_FLOAT_EQ(copy.color.a, 0.5f);
    EXPECT_FLOAT_EQ(shadow.transform().position().x, fromX + c.direction * 2.0f);
    // 32 frames make the full half second. The shadow is clear and 4 units away but still in the
    // scene; the next step removes it.
    s.step(16);
    EXPECT_FLOAT_EQ(copy.color.a, 0.0f);
    EXPECT_FLOAT_EQ(shadow.transform().position().x, fromX + c.direction * 4.0f);
    s.step();
    EXPECT_EQ(s.find("Shade"), nullptr) << "gone once faded";
}

INSTANTIATE_TEST_SUITE_P(Directions, Shadows,
                         ::testing::Values(ShadowCase{"Attack_01_L", -1}, ShadowCase{"Attack_01_R", 1}));

namespace {
// Boss 2 starts with 3 points, so 2 left means one hit and 3 means none.
struct Boss2Case {
    const char* strike;
    int hpLeft;
};
void PrintTo(const Boss2Case& c, std::ostream* os) { *os << c.strike; }
class Boss2Strikes : public PlayerStrikes, public ::testing::WithParamInterface<Boss2Case> {};
}  // namespace

TEST_P(Boss2Strikes, OnlySimpleStrikesHurtBoss2) {
    start(4);
    strike(GetParam().strike, 20);
    const auto& boss = *s.component<game::Boss2HPManager>("Colossus");
    EXPECT_EQ(boss.HPPoints, GetParam().hpLeft);
    // The row of icons must show the same number as the points.
    EXPECT_EQ(icons(*s.find("Colossus/Row")), GetParam().hpLeft);
    EXPECT_EQ(objects("Shade"), 0);
    EXPECT_EQ(objects("Attack_01_L_Effect(Clone)"), 0);
}

INSTANTIATE_TEST_SUITE_P(Boss2, Boss2Strikes,
                         ::testing::Values(Boss2Case{"Attack_00_R", 2}, Boss2Case{"Attack_01_L", 3}));

// Calls damageHP directly, with no strike or physics, so the time between two hits is exactly what
// the test runs.
TEST_F(PlayerStrikes, Boss2FlashesOnAHitIgnoresHitsDuringTheFlashAndHandsOverAtZero) {
    start(4);
    auto& boss = *s.component<game::Boss2HPManager>("Colossus");
    const auto& part = *s.component<engine::SpriteRenderer>("Colossus");
    boss.damageHP();
    EXPECT_EQ(part.material, engine::Material::Flat);
    EXPECT_EQ(sounds("enemyAttacked"), 1);
    s.runFor(0.05f);
    boss.damageHP();
    EXPECT_EQ(boss.HPPoints, 2) << "within the flash";
    // 0.15 s since the hit, and the flash is over. The lethal hit below depends on that, as one
    // during the flash would be ignored.
    s.runFor(0.1f);
    EXPECT_EQ(part.material, engine::Material::Normal);

    // Written straight to the field, so the icons still show the 2 left by the first hit; that is
    // the number expected after the defeat.
    boss.HPPoints = 1;
    boss.damageHP();
    s.step();
    EXPECT_EQ(s.component<game::BossData>("Colossus")->curStage, 1);
    EXPECT_EQ(icons(*s.find("Colossus/Row")), 2) << "the last icons stay for the defeat scene";
}

TEST_F(PlayerStrikes, AFollowingStrikeKeepsToThePlayer) {
    start(4);
    GameObject& made = strike("Attack_00_F", 5);
    // The strike was made at x 5 and the player is moved far off, so equal positions after one
    // frame mean that it goes right onto him, with no lag and no offset kept.
    place("Player", -40);
    s.step();
    EXPECT_EQ(made.transform().position(), object("Player").transform().position());
}
