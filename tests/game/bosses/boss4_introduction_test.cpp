// The Storm Herald's introduction on his arena ("bossShowing_4"), on his real template: he is not
// there while the player is walked to the middle of the arena; three seconds after the player
// stops, thunder brings him where he stands (his "Start"), and four seconds on the fight opens:
// his bar and the HUD shown, his brain awake, the gate shut behind the player, the camera
// framing both, the boss music at full volume at once, and his first attack soon after.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "game/scenery/camera_movement.h"
#include "tests/game/bosses/boss4_arena.h"

namespace {

using boss4_arena::kSecond;
using engine::Key;

class Boss4Introduction : public boss4_arena::Boss4Arena {
protected:
    engine::SpriteRenderer& sprite() { return *at("Boss4").getComponent<engine::SpriteRenderer>(); }
    engine::AudioSource& song(int child) {
        return *at("Songs").transform().child(child).gameObject().getComponent<engine::AudioSource>();
    }
    double now() { return s->engine().time().time(); }
};

TEST_F(Boss4Introduction, ThunderBringsHimThreeSecondsAfterThePlayerStopsAndTheFightOpensFourSecondsOn) {
    s->step(kSecond);
    const float stands = x("Boss4");
    EXPECT_EQ(state("Boss4"), "Hidden");
    EXPECT_FLOAT_EQ(sprite().color.a, 0.0f) << "unseen before his introduction";
    EXPECT_FALSE(at("Boss4/Hit").activeSelf());
    EXPECT_FALSE(at("Boss4").getComponent<game::Enemy_0>()->enabled());

    s->hold(Key::Right);
    ASSERT_TRUE(waitFor([&] { return x("Player") > 6.0f; }, 3.0f));
    s->release(Key::Right);
    s->step(2);
    EXPECT_FALSE(at("HUD/DPad").activeSelf()) << "the HUD goes as the player walks in";
    const float middle = x("Boss Arena");
    ASSERT_TRUE(waitFor([&] { return x("Player") >= middle; }, 6.0f)) << "the player is walked to the middle";
    const double reached = now();
    EXPECT_EQ(state("Boss4"), "Hidden") << "and still does not see him";

    ASSERT_TRUE(waitFor([&] { return state("Boss4") == "Arrive"; }, 4.0f)) << "\"Start\" never comes";
    const double arrived = now();
    EXPECT_NEAR(arrived - reached, 3.0, 0.1);
    EXPECT_NEAR(x("Boss4"), stands, 0.05f) << "where the scene stands him";
    EXPECT_GT(x("Boss4") - x("Player"), 3.0f) << "ahead of the player, out of his reach";
    s->step(kSecond / 2);
    EXPECT_FLOAT_EQ(sprite().color.a, 1.0f) << "seen once the bolt has struck";
    EXPECT_FALSE(at("Boss4/Hit").activeSelf()) << "not yet to be struck";

    ASSERT_TRUE(waitFor([&] { return at("Boss4/Hit").activeSelf(); }, 5.0f)) << "the fight never opens";
    EXPECT_NEAR(now() - arrived, 4.0, 0.1);
    s->step();
    EXPECT_TRUE(at("Boss4/Hit/HPBar").activeSelf());
    EXPECT_EQ(health().getHP(), health().HPPoints);
    EXPECT_EQ(health().getDefPoints(), health().DefPoints);
    EXPECT_GT(health().getHP(), 0);
    EXPECT_TRUE(at("HUD/DPad").activeSelf());
    EXPECT_TRUE(at("Boss4").getComponent<game::Enemy_0>()->enabled());
    EXPECT_TRUE(at("Boss Gate").activeSelf());
    EXPECT_TRUE(at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer);
    EXPECT_EQ(s->world().findObjectOfType<game::CameraMovement>()->enemyTarget.get(), &at("Boss4"));
    // The level music fades out (0.7 s) and the boss music comes a second later, at once at its
    // full volume.
    EXPECT_FALSE(song(1).isPlaying());
    ASSERT_TRUE(waitFor([&] { return song(1).isPlaying(); }, 2.0f)) << "the boss music never starts";
    EXPECT_LE(song(0).effectiveVolume(), 0.0f);
    s->step();
    EXPECT_GE(song(1).effectiveVolume(), 0.7f);
    EXPECT_EQ(animator("Boss4").getFloat("MoveDir"), -1.0f) << "facing the player";
    EXPECT_TRUE(waitFor([&] { return winding(); }, 4.0f)) << "his first attack soon after";
}

}  // namespace
