// The raven: a random facing at start, a peck on its first frame and then every 1 to 5 seconds,
// the take-off when the player comes into its area (the caws, the target up and to one side, the
// pull that grows after 0.28 s), only once, and its end 10 seconds later; and the raven that
// Occlusion switches off away from the camera, which neither pecks, nor hears the player, nor
// flies on until the camera comes near.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/enemies/raven.h"
#include "tests/game/enemies/ranged_fixture.h"

using ranged_fixture::frames;
using ranged_fixture::kFrame;

namespace {

class Ravens : public ranged_fixture::Ranged {
protected:
    game::Raven& raven(std::string_view name) { return get<game::Raven>(name); }
    /// Whether the raven's trigger is set, cleared again.
    bool took(std::string_view name, const char* trigger) {
        engine::Animator& a = animator(name);
        const bool set = a.getTrigger(trigger);
        a.resetTrigger(trigger);
        return set;
    }
    engine::Vec3 at(std::string_view name) { return object(name).transform().position(); }
};

}  // namespace

TEST_F(Ravens, FaceLeftOrRightAtRandomKeepingTheirHeight) {
    std::set<float> facings;
    for (int i = 0; i < 24; ++i) spawn("Ranged/Raven", 200.0f + 10.0f * static_cast<float>(i), 0.0f);
    s.step();
    for (const auto& go : s.world().objects()) {
        if (go->name() != "Raven(Clone)") continue;
        const engine::Vec3 scale = go->transform().localScale();
        facings.insert(scale.x);
        EXPECT_EQ(scale.y, 1.5f);
    }
    EXPECT_EQ(facings, (std::set<float>{-1.0f, 1.0f})) << "exactly -1 or +1 (the template's 2 is not kept), both seen";
}

TEST_F(Ravens, PeckOnTheirFirstFrameAndThenEveryOneToFiveSeconds) {
    s.step();
    EXPECT_TRUE(took("Crow", "Peck"));
    float shortest = 10.0f, longest = 0.0f;
    for (int n = 0; n < 12; ++n) {
        const float drawn = raven("Crow").timer;
        ASSERT_GE(drawn, 1.0f);
        ASSERT_LE(drawn, 5.0f);
        int waited = 0;
        while (!took("Crow", "Peck") && waited <= frames(5.0f)) {
            s.step();
            ++waited;
        }
        const float seconds = static_cast<float>(waited) * kFrame;
        EXPECT_GE(seconds, drawn - 1e-4f) << "peck " << n;
        EXPECT_LT(seconds, drawn + kFrame + 1e-4f) << "peck " << n;
        shortest = std::min(shortest, seconds);
        longest = std::max(longest, seconds);
    }
    EXPECT_GT(longest - shortest, 0.5f) << "each pause is drawn afresh";
    EXPECT_FALSE(raven("Crow").flying);
}

TEST_F(Ravens, FlyOffCawingOnceWhenThePlayerComesAndAreGoneTenSecondsLater) {
    s.step(2);
    const engine::Vec3 perch = at("Crow");
    const float facingBefore = object("Crow").transform().localScale().x;
    putPlayer(perch.x);
    s.step();
    game::Raven& crow = raven("Crow");
    ASSERT_TRUE(crow.flying);
    EXPECT_TRUE(took("Crow", "Fly"));
    EXPECT_EQ(sounds("crow"), 1);
    EXPECT_EQ(sounds("crowWings"), 1);
    EXPECT_GE(crow.mult, 100);
    EXPECT_LT(crow.mult, 200);
    EXPECT_GE(crow.target.x, perch.x - 10.0f);
    EXPECT_LE(crow.target.x, perch.x + 10.0f);
    EXPECT_FLOAT_EQ(crow.target.y, perch.y + 40.0f);
    EXPECT_EQ(object("Crow").transform().localScale().x, facingBefore * crow.target.x < 0.0f ? -1.0f : 1.0f);
    const engine::Vec2 target = crow.target;

    // The take-off clip first: it stays on its perch for 0.28 s.
    s.step(frames(0.25f));
    EXPECT_EQ(at("Crow").x, perch.x);
    EXPECT_EQ(at("Crow").y, perch.y);
    s.step(frames(1.0f));
    const engine::Vec3 early = at("Crow");
    EXPECT_GT(early.y, perch.y) << "rising toward its target";
    s.step(frames(2.0f));
    const engine::Vec3 later = at("Crow");
    EXPECT_GT(later.y - early.y, early.y - perch.y) << "the pull grows with the time in the air";
    EXPECT_LT(std::abs(later.x - target.x), std::abs(perch.x - target.x) + 0.5f) << "a slight wobble only";

    // The player out and back in: a flown raven does not take off again.
    putPlayer(0.0f);
    s.step(2);
    put("Player", at("Crow").x, at("Crow").y);
    s.step(2);
    EXPECT_EQ(sounds("crow"), 1);
    EXPECT_FALSE(took("Crow", "Fly"));
    EXPECT_EQ(crow.target.x, target.x);
    EXPECT_EQ(crow.target.y, target.y);
    putPlayer(0.0f);

    // Wherever it is by then, it is gone 10 s after take-off.
    const int left = frames(game::Raven::kFlight - crow.timer);
    s.step(left - 2);
    EXPECT_EQ(objects("Crow"), 1);
    s.step(4);
    EXPECT_EQ(objects("Crow"), 0);
}

TEST_F(Ravens, SwitchedOffAwayFromTheCameraNeitherPeckNorHearThePlayerNorFlyOn) {
    // Shy perches at x -60 with Occlusion; the camera (x 5, its area 12 to either side) is away.
    s.step(frames(2.0f));
    game::Raven& shy = raven("Shy");
    EXPECT_FALSE(shy.enabled());
    EXPECT_FALSE(took("Shy", "Peck")) << "not even on its first frame";
    putPlayer(-60.0f);
    s.step(frames(1.0f));
    EXPECT_FALSE(shy.flying) << "a raven switched off does not hear the player come";
    EXPECT_EQ(sounds("crow"), 0);

    moveCamera(-60.0f);
    s.step(2);
    EXPECT_TRUE(shy.enabled());
    EXPECT_TRUE(took("Shy", "Peck")) << "its first frame on";
    s.step(frames(1.0f));
    EXPECT_FALSE(shy.flying) << "the player was there already: nobody came in";
    putPlayer(-50.0f);
    s.step(2);
    putPlayer(-60.0f);
    s.step(2);
    ASSERT_TRUE(shy.flying) << "the player coming in anew startles it";
    EXPECT_EQ(sounds("crow"), 1);

    // In the air, one second after take-off, the camera goes: it hangs where it is.
    s.step(frames(1.0f));
    const float timer = shy.timer;
    moveCamera(5.0f);
    s.step(2);
    ASSERT_FALSE(shy.enabled());
    const engine::Vec3 off = at("Shy");
    s.step(frames(12.0f));
    EXPECT_EQ(at("Shy").x, off.x);
    EXPECT_EQ(at("Shy").y, off.y);
    EXPECT_LT(shy.timer, timer + 3 * kFrame) << "its flight's clock stops";
    EXPECT_EQ(objects("Shy"), 1) << "still there after 12 s: its end is counted in flight";

    moveCamera(-60.0f);
    s.step(2);
    EXPECT_TRUE(shy.enabled());
    EXPECT_GT(at("Shy").y, off.y) << "flying on";
    const int left = frames(game::Raven::kFlight - shy.timer);
    s.step(left - 2);
    EXPECT_EQ(objects("Shy"), 1);
    s.step(4);
    EXPECT_EQ(objects("Shy"), 0);
}
