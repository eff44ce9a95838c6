// Level "2"'s boss arena as its introduction needs it, on the game's own content with the
// systems of a headless run: the colossus deep under the water at the arena, the imp to the right
// of where the player is walked to, the big body out of sight over the arena, the rocks under
// its water, the gate down; and walking in plays the introduction through to the fight, the colossus
// risen to rest at y -4 at the arena's x, the gate up behind the player and the boss music on.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "game/bosses/boss_2.h"
#include "game/enemies/enemy_place.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::GameObject;
using engine::Rect;
using game_run::kSecond;

class Level2BossArena : public level_run::LevelRun {
protected:
    Level2BossArena() : LevelRun("2") {}
    Rect arena() { return at("Boss Arena").getComponent<engine::BoxCollider2D>()->bounds(); }
    bool inArena(float x) { return arena().x < x && x < arena().x + arena().width; }
    engine::Vec3 where(const char* path) { return at(path).transform().position(); }
};

TEST_F(Level2BossArena, HoldsTheColossusAndHisIntroductionsCastWhereItExpectsThem) {
    auto* place = at("Boss Arena").getComponent<game::EnemyPlace>();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->bossType, 2);
    ASSERT_TRUE(place->target);
    EXPECT_EQ(place->target->name(), "Boss2");
    EXPECT_GE(arena().width, 28.0f);

    const float arenaX = where("Boss Arena").x, bossX = where("Boss2").x;
    EXPECT_TRUE(inArena(arenaX));
    EXPECT_TRUE(inArena(bossX)) << "the player is walked to the colossus's x";
    EXPECT_LT(where("Boss2").y, -8.0f) << "deep under the water until he rises";
    EXPECT_GE(arenaX - bossX, 4.0f) << "he rises clear of the player";
    EXPECT_GE(arenaX - arena().x, 14.0f) << "room for his claw and geysers on the way in";
    EXPECT_GE(arena().x + arena().width - arenaX, 12.0f) << "and towards the wall";

    GameObject& small = at("Boss2Minion/SmallEnemy");
    EXPECT_GT(small.transform().position().x, bossX + 2.0f) << "the imp comes in from the right of the player";
    GameObject& big = small.transform().parent()->child(1).gameObject();
    EXPECT_GT(big.transform().position().y, 15.0f) << "the big body out of sight above";
    EXPECT_TRUE(inArena(big.transform().position().x));

    const auto& rocks = at("RocksCutscene").transform().children();
    EXPECT_GE(rocks.size(), 3u);
    for (engine::Transform* rock : rocks) {
        EXPECT_TRUE(inArena(rock->position().x));
        EXPECT_LT(rock->position().y, -0.5f) << "under the water until the big body throws it up";
    }

    // The floor runs from the gate to the wall at the walking line, and the gate is down.
    bool floor = false;
    for (const Rect& r : level_checks::groundTops(s))
        if (r.x <= arena().x + 0.01f && r.x + r.width >= arena().x + arena().width - 0.01f &&
            std::abs(level_checks::topOf(r)) < 0.01f)
            floor = true;
    EXPECT_TRUE(floor);
    EXPECT_FALSE(at("Boss Gate").activeSelf());
}

TEST_F(Level2BossArena, WalkingInPlaysTheIntroductionThroughToTheFight) {
    at("Player").transform().setPosition({243.0f, 0.02f, 0});
    auto* brain = at("Boss2").getComponent<game::Boss_2>();
    ASSERT_NE(brain, nullptr);
    EXPECT_FALSE(brain->enabled());
    ASSERT_TRUE(s.runUntil([&] { return brain->enabled(); }, 45 * kSecond)) << "the fight opens";
    EXPECT_TRUE(at("Boss Gate").activeInHierarchy()) << "the way back shut";
    const Rect gate = at("Boss Gate").getComponent<engine::BoxCollider2D>()->bounds();
    EXPECT_GT(where("Player").x, gate.x + gate.width) << "the player inside";
    EXPECT_NEAR(where("Boss2").x, where("Boss Arena").x, 1.0f) << "risen at the arena's x";
    EXPECT_GT(where("Boss2").y, -5.0f);
    EXPECT_LE(where("Boss2").y, -3.9f) << "resting half sunk";
    EXPECT_TRUE(at("Songs").transform().child(1).gameObject().getComponent<engine::AudioSource>()->isPlaying());
}

}  // namespace
