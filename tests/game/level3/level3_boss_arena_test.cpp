// Level "3"'s boss arena as its introduction needs it, on the game's own content with the
// systems of a headless run: the Hour-Keeper hangs high in the white sky over the arena, out of
// the player's reach, with his brain off; the gate is down; and walking in plays the introduction
// through to the fight: the sky's script and the recorder switched off, the Hour-Keeper come down
// to the arena's floor four units ahead of the player, the gate up behind him and the boss music on.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "game/rewind/rewind_controller.h"
#include "game/scenes/level3.h"
#include "tests/game/level_checks.h"
#include "tests/game/level_run.h"

namespace {

using engine::Rect;
using game_run::kSecond;

class Level3BossArena : public level_run::LevelRun {
protected:
    Level3BossArena() : LevelRun("3") {}
    Rect arena() { return at("Boss Arena").getComponent<engine::BoxCollider2D>()->bounds(); }
    bool inArena(float x) { return arena().x < x && x < arena().x + arena().width; }
    engine::Vec3 where(const char* path) { return at(path).transform().position(); }
};

TEST_F(Level3BossArena, HoldsTheHourKeeperHighOverItsFloorAndTheGateDown) {
    auto* place = at("Boss Arena").getComponent<game::EnemyPlace>();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->bossType, 3);
    ASSERT_TRUE(place->target);
    EXPECT_EQ(place->target->name(), "Boss3");
    EXPECT_GE(arena().width, 28.0f);

    const engine::Vec3 boss = where("Boss3");
    EXPECT_TRUE(inArena(boss.x));
    EXPECT_GE(boss.x - arena().x, 6.0f) << "the player is walked in past the gate to the boss's x";
    // He comes down 4 units ahead of the player, with room behind him towards the wall.
    EXPECT_GE(arena().x + arena().width - (boss.x + 4.0f), 12.0f);
    EXPECT_GT(boss.y, 14.0f) << "high in the sky, over the widest view, until his descent";
    EXPECT_LT(boss.y, 15.5f) << "his descent, 14.9 units, brings him down to the floor";
    EXPECT_FALSE(at("Boss3").getComponent<game::Enemy_0>()->enabled());

    bool floor = false;
    for (const Rect& r : level_checks::groundTops(s))
        if (r.x <= arena().x + 0.01f && r.x + r.width >= arena().x + arena().width - 0.01f &&
            std::abs(level_checks::topOf(r)) < 0.01f)
            floor = true;
    EXPECT_TRUE(floor) << "a floor from the gate to the wall at the walking line";
    EXPECT_FALSE(at("Boss Gate").activeSelf());
}

TEST_F(Level3BossArena, WalkingInPlaysTheIntroductionThroughToTheFight) {
    at("Player").transform().setPosition({231.0f, 0.02f, 0});
    auto* brain = at("Boss3").getComponent<game::Enemy_0>();
    ASSERT_TRUE(s.runUntil([&] { return !at("RewindController").getComponent<game::RewindController>()->enabled(); },
                           2 * kSecond))
        << "the introduction switches the recorder off";
    EXPECT_FALSE(at("Camera/Sky_Block").getComponent<game::Level3>()->enabled());
    ASSERT_TRUE(s.runUntil([&] { return brain->enabled(); }, 30 * kSecond)) << "the fight opens";
    EXPECT_TRUE(at("Boss Gate").activeInHierarchy()) << "the way back shut";
    const Rect gate = at("Boss Gate").getComponent<engine::BoxCollider2D>()->bounds();
    EXPECT_GT(where("Player").x, gate.x + gate.width) << "the player inside";
    EXPECT_NEAR(where("Boss3").x - where("Player").x, 4.0f, 1.5f) << "down ahead of the player";
    s.runFor(1.0f);
    EXPECT_NEAR(where("Boss3").y, 0.0f, 0.3f) << "standing on the floor";
    EXPECT_TRUE(inArena(where("Boss3").x));
    EXPECT_EQ(at("Boss3").getComponent<engine::Rigidbody2D>()->bodyType(), engine::BodyType::Dynamic);
    EXPECT_TRUE(at("Songs").transform().child(1).gameObject().getComponent<engine::AudioSource>()->isPlaying());
}

}  // namespace
