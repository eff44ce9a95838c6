// The first boss's introduction on his arena ("bossShowing_76"): the player who walks in loses
// the HUD and is walked to the arena's middle, the knight walks to meet him under his own brain,
// and the fight opens where he stops: his bar and the HUD shown, the gate shut behind the player,
// the camera framing both, and his first blow soon after.

#include <gtest/gtest.h>

#include "game/enemies/enemy_0.h"
#include "game/enemies/enemy_place.h"
#include "game/scenery/camera_movement.h"
#include "tests/game/bosses/boss0_arena.h"

namespace {

using boss0_arena::kSecond;
using engine::Key;

class Boss0Introduction : public boss0_arena::Boss0Arena {};

TEST_F(Boss0Introduction, WalksThePlayerInAndTheKnightToMeetHimThenShutsTheArena) {
    s->step();
    const float middle = x("Boss Arena");
    const float waiting = x("Boss0");
    s->hold(Key::Right);
    ASSERT_TRUE(waitFor([&] { return x("Player") > 6.0f; }, 3.0f));
    s->release(Key::Right);
    s->step(2);

    // The HUD goes; the player walks on by himself to the middle and stops there.
    EXPECT_FALSE(at("HUD/DPad").activeSelf());
    EXPECT_FALSE(at("Boss0/HPBar").activeSelf());
    ASSERT_TRUE(waitFor([&] { return x("Player") >= middle; }, 4.0f)) << "the player is walked in";
    const float stop = x("Player");
    s->step(kSecond / 2);
    EXPECT_NEAR(x("Player"), stop, 0.3f) << "and stops once there";

    // The knight walks to meet him, in his walk, and the fight opens where he stops, 3 units off.
    EXPECT_TRUE(at("Boss0").getComponent<game::Enemy_0>()->enabled());
    EXPECT_LT(x("Boss0"), waiting - 0.5f);
    EXPECT_TRUE(animator("Boss0").getBool("IsMoving"));
    EXPECT_EQ(animator("Boss0").currentStateName(), "Walk");
    ASSERT_TRUE(waitFor([&] { return at("Boss0/HPBar").activeSelf(); }, 6.0f)) << "the fight never opens";
    EXPECT_LE(x("Boss0") - x("Player"), 3.2f);
    EXPECT_TRUE(at("HUD/DPad").activeSelf());
    EXPECT_TRUE(at("Gate").activeSelf());
    EXPECT_TRUE(at("Boss Arena").getComponent<game::EnemyPlace>()->hasPlayer);
    EXPECT_EQ(s->world().findObjectOfType<game::CameraMovement>()->enemyTarget.get(), &at("Boss0"));

    // His first blow comes within a few seconds of the fight's opening.
    EXPECT_TRUE(waitFor([&] { return animator("Boss0").currentStateName().rfind("Attack_", 0) == 0; }, 3.0f));

    // The gate holds a player who runs back.
    s->hold(Key::Left);
    s->step(3 * kSecond);
    s->release(Key::Left);
    EXPECT_GT(x("Player"), x("Gate") + 1.5f);
}

}  // namespace
