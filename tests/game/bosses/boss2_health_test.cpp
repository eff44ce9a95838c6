// Boss 2's health on the fixture boss: the flash that lets one hit through, the row of icons, the
// hand-over to its stage director, scenes that leave parts out, and the player's own strike.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/bosses/boss2_arena.h"

namespace {

using boss2_arena::Boss2Arena;
using boss2_arena::kDt;
using boss2_arena::kSecond;

class Boss2Health : public Boss2Arena {};

struct FlashCase {
    float gap;  ///< Seconds between two hits.
    int lost;   ///< Points they take.
};

TEST_F(Boss2Health, HitsWithinTheFlashCostOnePoint) {
    const std::vector<FlashCase> cases = {{0.0f, 1}, {0.05f, 1}, {0.09f, 1}, {0.15f, 2}, {0.5f, 2}};
    for (const FlashCase& c : cases) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        load();
        game::Boss2HPManager& hp = health();
        ASSERT_EQ(hp.getHP(), 5);
        const engine::SpriteRenderer& part = *at("Boss2/Body").getComponent<engine::SpriteRenderer>();
        hp.damageHP();
        EXPECT_EQ(part.material, engine::Material::Flat);
        s->step(static_cast<int>(c.gap * kSecond));
        hp.damageHP();
        s->step();
        EXPECT_EQ(hp.HPPoints, 5 - c.lost);
        EXPECT_EQ(hp.getHP(), 5 - c.lost);
        s->step(kSecond / 4);
        EXPECT_FALSE(hp.attacked);
        EXPECT_EQ(part.material, engine::Material::Normal);
    }
}

TEST_F(Boss2Health, TheRowShowsIconsNotPoints) {
    game::Boss2HPManager& hp = health();
    hp.setHP(9);
    hp.changeHP(-2);
    EXPECT_EQ(hp.HPPoints, 7);
    EXPECT_EQ(hp.getHP(), 5);
    hp.addHPToPanel();
    hp.addHPToPanel();
    EXPECT_EQ(hp.getHP(), 7);
    hp.removeHPFromPanel();
    s->step();
    EXPECT_EQ(hp.getHP(), 6);
    EXPECT_EQ(hp.HPPoints, 7);
    // The icons stand side by side, one icon's width apart, whatever their sprite (none here: all
    // at the row's middle).
    hp.clearHP();
    s->step();
    EXPECT_EQ(hp.getHP(), 0);
    hp.fillHP();
    EXPECT_EQ(hp.getHP(), 7);
}

TEST_F(Boss2Health, TheLastPointReachesTheDirectorOnce) {
    game::Boss2HPManager& hp = health();
    game::BossData& boss = director();
    hp.setHP(1);
    hp.damageHP();
    EXPECT_EQ(hp.HPPoints, 0);
    EXPECT_TRUE(boss.isSequenceRunning("stageEvent_20"));
    EXPECT_TRUE(boss.started);
    EXPECT_EQ(boss.curStage, 1);
    // The defeat scene empties the row and puts the brain to sleep.
    s->step();
    EXPECT_EQ(hp.getHP(), 0);
    EXPECT_FALSE(brain().enabled());
    // Later hits count on below 0 while the defeat scene plays, and change nothing else.
    for (int i = 0; i < 3; ++i) {
        s->step(kSecond / 4);
        hp.damageHP();
    }
    EXPECT_EQ(hp.HPPoints, -3);
    EXPECT_EQ(boss.curStage, 1);
    EXPECT_TRUE(boss.isSequenceRunning("stageEvent_20"));
}

TEST_F(Boss2Health, StageModeHandsOverAtStartAndFillsNothing) {
    engine::GameObject& stage = at("Stage Boss");
    stage.setActive(true);
    s->step();
    EXPECT_EQ(stage.getComponent<game::BossData>()->curStage, 1);
    EXPECT_EQ(stage.getComponent<game::Boss2HPManager>()->getHP(), 0);
}

TEST_F(Boss2Health, ABossWithoutItsRowOrPartStillLosesItsPoints) {
    engine::GameObject& bare = at("Bare Boss");
    bare.setActive(true);
    s->step();
    game::Boss2HPManager& hp = *bare.getComponent<game::Boss2HPManager>();
    EXPECT_EQ(hp.getHP(), 0);
    for (int i = 0; i < 3; ++i) {
        hp.damageHP();
        s->step(kSecond / 4);
    }
    EXPECT_EQ(hp.HPPoints, 0);
    // The last point reached its director (a stage with no scene is used up).
    EXPECT_EQ(bare.getComponent<game::BossData>()->curStage, 1);
    EXPECT_GE(log.count("Boss2HPManager on 'Bare Boss': damageHP needs its AttackedBodyPart"), 1);
    EXPECT_GE(log.count("Boss2HPManager on 'Bare Boss': removeHPFromPanel needs its HPPanel"), 1);
}

TEST_F(Boss2Health, ThePlayersSimpleStrikeHurtsItAndTheLastOneStartsItsDefeat) {
    // The player faces the boss's body, a step away, and strikes as a player does.
    at("Player").transform().setPosition({0.0f, 0.02f, 0.0f});
    at("Boss2").transform().setPosition({1.5f, -4.0f, 0.0f});
    s->step(2);
    game::Boss2HPManager& hp = health();
    hp.setHP(2);
    const auto strike = [&] {
        s->hold(engine::Key::Space);
        s->step(2);
        s->release(engine::Key::Space);
        return s->runUntil([&] { return hp.HPPoints < 2 && hp.attacked; }, kSecond);
    };
    ASSERT_TRUE(strike());
    EXPECT_EQ(hp.HPPoints, 1);
    EXPECT_EQ(hp.getHP(), 4);
    ASSERT_TRUE(s->runUntil([&] { return !hp.attacked; }, kSecond));
    s->step(kSecond);
    s->hold(engine::Key::Space);
    s->step(2);
    s->release(engine::Key::Space);
    ASSERT_TRUE(s->runUntil([&] { return director().isSequenceRunning("stageEvent_20"); }, 2 * kSecond));
    EXPECT_EQ(hp.HPPoints, 0);
    EXPECT_EQ(director().curStage, 1);
}

}  // namespace
