// The Hour-Keeper's introduction on his arena ("bossShowing_3"), on his real template: he is not
// there until the player has been walked up to where he waits, high over the ground; then he
// comes down out of the sky 4 units ahead of the player and lands, and the fight opens: his body
// in the physics, his bar and the HUD shown, his brain awake, the gate shut behind the player, the
// camera framing both, the boss music up, the rewind's recorder off, and his
// first blow soon after.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "game/rewind/rewind_controller.h"
#include "game/scenery/camera_movement.h"
#include "tests/game/bosses/boss3_arena.h"

namespace {

using boss3_arena::kSecond;
using engine::Key;

class Boss3Introduction : public boss3_arena::Boss3Arena {
protected:
    engine::SpriteRenderer& sprite() { return *at("Boss3").getComponent<engine::SpriteRenderer>(); }
    engine::Rigidbody2D& body() { return *at("Boss3").getComponent<engine::Rigidbody2D>(); }
    float y(std::string_view name) { return at(name).transform().position().y; }
};

TEST_F(Boss3Introduction, HeComesDownOutOfTheSkyAheadOfThePlayerThenTheFightOpens) {
    s->step();
    const float waiting = x("Boss3");
    // Unseen and out of reach before it: drawn transparent, high up, out of the physics, his
    // health and bar switched off.
    s->step(kSecond);
    EXPECT_EQ(state("Boss3"), "Hidden");
    EXPECT_FLOAT_EQ(sprite().color.a, 0.0f);
    EXPECT_GT(y("Boss3"), 14.0f) << "gravity must not pull him down before his descent";
    EXPECT_FALSE(body().simulated());
    EXPECT_NE(body().bodyType(), engine::BodyType::Dynamic);
    EXPECT_FALSE(at("Boss3/Hit").activeSelf());

    s->hold(Key::Right);
    ASSERT_TRUE(waitFor([&] { return x("Player") > 6.0f; }, 3.0f));
    s->release(Key::Right);
    s->step(2);
    EXPECT_FALSE(at("HUD/DPad").activeSelf()) << "the HUD goes as the player walks in";
    EXPECT_FALSE(at("Rewind").getComponent<game::RewindController>()->enabled());
    ASSERT_TRUE(waitFor([&] { return x("Player") >= waiting; }, 6.0f)) << "the player is walked up to his x";
    EXPECT_EQ(state("Boss3"), "Hidden") << "and still does not see him";

    // He shows 4 units ahead of the player, high in the sky, and comes down 14.9 units in a second.
    ASSERT_TRUE(waitFor([&] { return state("Boss3") == "Descend"; }, 4.0f)) << "\"Start\" never comes";
    EXPECT_NEAR(x("Boss3"), x("Player") + 4.0f, 0.3f);
    const float top = y("Boss3");
    EXPECT_GT(top, 14.0f);
    s->step(kSecond / 2);
    EXPECT_FLOAT_EQ(sprite().color.a, 1.0f) << "seen as he comes down";
    EXPECT_LT(y("Boss3"), top - 5.0f) << "on his way down";
    ASSERT_TRUE(waitFor([&] { return state("Boss3") == "Land"; }, 1.0f));
    EXPECT_NEAR(y("Boss3"), 0.0f, 0.3f) << "on the ground as he lands";

    // The fight: body, bar, HUD, brain, gate, camera, music; his rows fill as they come.
    ASSERT_TRUE(waitFor([&] { return at("Boss3/Hit").activeSelf(); }, 3.0f)) << "the fight never opens";
    EXPECT_EQ(body().bodyType(), engine::BodyType::Dynamic);
    EXPECT_TRUE(body().simulated());
    s->step();
    EXPECT_TRUE(at("Boss3/Hit/HPBar").activeSelf());
    EXPECT_EQ(health().getHP(), health().HPPoints);
    EXPECT_EQ(health().getDefPoints(), health().DefPoints);
    EXPECT_GT(health().getHP(), 0);
    EXPECT_TRUE(at("HUD/DPad").activeSelf());
    EXPECT_TRUE(at("Boss3").getComponent<game::Enemy_0>()->enabled());
    EXPECT_TRUE(at("Boss Gate").activeSelf());
    EXPECT_TRUE(at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer);
    EXPECT_EQ(s->world().findObjectOfType<game::CameraMovement>()->enemyTarget.get(), &at("Boss3"));
    EXPECT_TRUE(at("Songs").transform().child(1).gameObject().getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(animator("Boss3").getFloat("MoveDir"), -1.0f) << "facing the player";

    // Standing on the ground, and his first blow within a few seconds.
    s->step(kSecond / 2);
    EXPECT_NEAR(y("Boss3"), 0.0f, 0.1f);
    EXPECT_TRUE(waitFor([&] { return winding(); }, 4.0f));
}

}  // namespace
