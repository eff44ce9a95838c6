// The reaper's introduction on his arena ("bossShowing_1"): he is not there until the player has
// been walked up to where he waits; then he rises out of the smoke where the player stands, is
// carried past him to his side of the arena in front of him, and the fight opens: his bar and the
// HUD shown, his brain awake, the gate shut behind the player, the camera framing both, the boss
// music up, and his first blow soon after.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "game/scenery/camera_movement.h"
#include "tests/game/bosses/boss1_arena.h"

namespace {

using boss1_arena::kSecond;
using engine::Key;

class Boss1Introduction : public boss1_arena::Boss1Arena {
protected:
    engine::SpriteRenderer& sprite() { return *at("Boss1").getComponent<engine::SpriteRenderer>(); }
};

TEST_F(Boss1Introduction, HeRisesWhereThePlayerStandsAndCrossesToHisSideThenTheFightOpens) {
    s->step();
    const float waiting = x("Boss1");
    // Unseen and out of reach before it: drawn transparent, his health and bar switched off.
    s->step(kSecond);
    EXPECT_EQ(state("Boss1"), "Hidden");
    EXPECT_FLOAT_EQ(sprite().color.a, 0.0f);
    EXPECT_FALSE(at("Boss1/Hit").activeSelf());

    s->hold(Key::Right);
    ASSERT_TRUE(waitFor([&] { return x("Player") > 6.0f; }, 3.0f));
    s->release(Key::Right);
    s->step(2);
    EXPECT_FALSE(at("HUD/DPad").activeSelf()) << "the HUD goes as the player walks in";
    ASSERT_TRUE(waitFor([&] { return x("Player") >= waiting; }, 6.0f)) << "the player is walked up to him";
    EXPECT_EQ(state("Boss1"), "Hidden") << "and still does not see him";

    // He comes out of the smoke at the player's x and fades in.
    ASSERT_TRUE(waitFor([&] { return state("Boss1") == "Emerge"; }, 4.0f)) << "\"Start\" never comes";
    const float appeared = x("Boss1");
    EXPECT_NEAR(appeared, x("Player"), 0.3f);
    s->step(kSecond / 2);
    EXPECT_FLOAT_EQ(sprite().color.a, 1.0f) << "seen once he has risen";

    // Carried left first, then across the player to his right, in front of him.
    float leftmost = appeared;
    ASSERT_TRUE(waitFor(
        [&] {
            leftmost = std::min(leftmost, x("Boss1"));
            return at("Boss1/Hit").activeSelf();
        },
        5.0f))
        << "the fight never opens";
    EXPECT_LT(leftmost, appeared - 3.0f);
    EXPECT_GT(x("Boss1") - x("Player"), 2.0f) << "he ends on his own side, facing the player";
    EXPECT_EQ(sprite().sortingLayer, "Player");
    EXPECT_EQ(animator("Boss1").getFloat("MoveDir"), -1.0f);

    // The fight: bar, HUD, brain, gate, camera, music; his rows fill as they come.
    s->step();
    EXPECT_TRUE(at("Boss1/Hit/HPBar").activeSelf());
    EXPECT_EQ(health().getHP(), health().HPPoints);
    EXPECT_TRUE(at("HUD/DPad").activeSelf());
    EXPECT_TRUE(at("Boss1").getComponent<game::Enemy_0>()->enabled());
    EXPECT_TRUE(at("Boss Gate").activeSelf());
    EXPECT_TRUE(at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer);
    EXPECT_EQ(s->world().findObjectOfType<game::CameraMovement>()->enemyTarget.get(), &at("Boss1"));
    EXPECT_TRUE(at("Songs").transform().child(1).gameObject().getComponent<engine::AudioSource>()->isPlaying());

    // His first blow within a few seconds.
    EXPECT_TRUE(waitFor([&] { return winding(); }, 4.0f));
}

}  // namespace
