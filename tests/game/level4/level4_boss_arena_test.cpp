// Level "4"'s boss arena as its introduction needs it, on the game's own content with the
// systems of a headless run: the Storm Herald waits hidden on the arena's floor ahead of its
// middle with his brain off and the gate down; walking in plays the introduction through to the
// fight: the player walked on past the gate, the Herald risen six units ahead of him, the gate up
// behind him and the boss music on.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider2d.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::Rect;
using game_run::kSecond;

class Level4BossArena : public level_run::LevelRun {
protected:
    Level4BossArena() : LevelRun("4") {}
    Rect arena() { return at("Boss Arena").getComponent<engine::BoxCollider2D>()->bounds(); }
    bool inArena(float x) { return arena().x < x && x < arena().x + arena().width; }
    engine::Vec3 where(const char* path) { return at(path).transform().position(); }
};

TEST_F(Level4BossArena, HoldsTheHeraldOnItsFloorWithHisBrainOffAndTheGateDown) {
    auto* place = at("Boss Arena").getComponent<game::EnemyPlace>();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->bossType, 4);
    ASSERT_TRUE(place->target);
    EXPECT_EQ(place->target->name(), "Boss4");
    EXPECT_GE(arena().width, 28.0f);

    const engine::Vec3 boss = where("Boss4");
    const float middle = arena().x + arena().width / 2.0f;
    EXPECT_TRUE(inArena(boss.x));
    EXPECT_GT(boss.x, middle + 3.0f) << "ahead of where the player is walked to";
    EXPECT_GE(arena().x + arena().width - boss.x, 8.0f) << "room behind him towards the wall";
    EXPECT_NEAR(boss.y, 0.0f, 0.1f) << "on the floor";
    EXPECT_FALSE(at("Boss4").getComponent<game::Enemy_0>()->enabled());

    bool floor = false;
    for (const Rect& r : level_checks::groundTops(s))
        if (r.x <= arena().x + 0.01f && r.x + r.width >= arena().x + arena().width - 0.01f &&
            std::abs(level_checks::topOf(r)) < 0.01f)
            floor = true;
    EXPECT_TRUE(floor) << "a floor from the gate to the wall at the walking line";
    EXPECT_FALSE(at("Boss Gate").activeSelf());
}

TEST_F(Level4BossArena, WalkingInPlaysTheIntroductionThroughToTheFight) {
    at("Player").transform().setPosition({247.0f, 0.02f, 0});
    auto* brain = at("Boss4").getComponent<game::Enemy_0>();
    ASSERT_TRUE(s.runUntil([&] { return brain->enabled(); }, 30 * kSecond)) << "the fight opens";
    EXPECT_TRUE(at("Boss Gate").activeInHierarchy()) << "the way back shut";
    const Rect gate = at("Boss Gate").getComponent<engine::BoxCollider2D>()->bounds();
    EXPECT_GT(where("Player").x, gate.x + gate.width) << "the player inside";
    EXPECT_GT(where("Player").x, arena().x + arena().width / 2.0f - 1.0f) << "walked on to the middle";
    EXPECT_GT(where("Boss4").x, where("Player").x + 3.0f) << "the Herald ahead of him";
    EXPECT_TRUE(inArena(where("Boss4").x));
    EXPECT_NEAR(where("Boss4").y, 0.0f, 0.3f) << "standing on the floor";
    // The level's music fades out, not stopped, and the boss's comes in its place.
    const auto song = [&](int child) {
        return at("Songs").transform().child(child).gameObject().getComponent<engine::AudioSource>();
    };
    EXPECT_TRUE(s.runUntil([&] { return song(1)->isPlaying(); }, 3 * kSecond)) << "the boss music";
    EXPECT_LE(song(0)->volume, 0.0f) << "the level's faded out";
}

}  // namespace
