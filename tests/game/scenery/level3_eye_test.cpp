// The third level's eye (its template): an iris of a random colour and size, a pupil that follows
// the player within 0.6 units of the eye's centre every frame, also while the game is paused, with
// brief twitches of 0.1 along each axis; disabled, the eye holds its pupil still.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/scenery/level3_eye.h"
#include "tests/game/scenery/scenery_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::Level3Eye;
using scenery_fixture::kSecond;

class StaringEye : public scenery_fixture::SceneryScene {
protected:
    void SetUp() override {
        SceneryScene::SetUp();
        player = &s->world().createObject("Player");
    }
    /// An eye of the template at `at`, started.
    Level3Eye& eye(Vec3 at = {5, 4, 0}) {
        engine::GameObject* go = s->engine().instantiate("Prefabs/Level3/Eye", at);
        EXPECT_NE(go, nullptr);
        Level3Eye* e = go ? go->getComponent<Level3Eye>() : nullptr;
        EXPECT_NE(e, nullptr);
        return *e;
    }
    static Vec2 pupilAt(const Level3Eye& e) { return e.pupil->transform().localPosition().xy(); }
    /// Where the pupil aims for the player now: toward him, at most 0.6 from the centre.
    Vec2 aim(const Level3Eye& e) const {
        const Vec2 d = (player->transform().position() - e.transform().position()).xy();
        return d.length() > 0.6f ? d * (0.6f / d.length()) : d;
    }
    void movePlayer(float x, float y) { player->transform().setPosition({x, y, 0}); }

    engine::GameObject* player = nullptr;
};

TEST_F(StaringEye, TakesARandomIrisColourAndSizeAtStart) {
    std::set<float> reds, sizes;
    for (int i = 0; i < 12; ++i) {
        Level3Eye& e = eye({static_cast<float>(i) * 5.0f, 4, 0});
        s->step();
        const engine::Color c = e.pupil->getComponent<engine::SpriteRenderer>()->color;
        for (const float channel : {c.r, c.g, c.b}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
        }
        EXPECT_EQ(c.a, 1.0f);
        const Vec3 scale = e.pupil->transform().localScale();
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_GE(scale.x, 0.8f);
        EXPECT_LE(scale.x, 1.6f);
        reds.insert(c.r);
        sizes.insert(scale.x);
    }
    EXPECT_GT(reds.size(), 6u);
    EXPECT_GT(sizes.size(), 6u);
}

TEST_F(StaringEye, FollowsThePlayerWithinReachAndTwitchesNowAndThen) {
    Level3Eye& e = eye();
    int twitches = 0;
    for (int frame = 0; frame < 6 * kSecond; ++frame) {
        // Round the eye at 8 units, then close by, inside the reach.
        const float a = static_cast<float>(frame) * 0.02f;
        if (frame < 4 * kSecond) movePlayer(5 + 8 * std::cos(a), 4 + 8 * std::sin(a));
        else movePlayer(5 + 0.3f * std::cos(a), 4 + 0.2f * std::sin(a));
        s->step();
        SCOPED_TRACE(frame);
        const Vec2 want = aim(e);
        const Vec2 at = pupilAt(e);
        const Vec2 off = at - want;
        if (off.length() < 1e-5f) continue;
        // A twitch: 0.1 further along each axis from the aim, which it notes as its start point.
        EXPECT_NEAR(off.x, 0.1f, 1e-5f);
        EXPECT_NEAR(off.y, 0.1f, 1e-5f);
        EXPECT_NEAR(e.startPoint.x, want.x, 1e-5f);
        EXPECT_NEAR(e.startPoint.y, want.y, 1e-5f);
        EXPECT_LE(at.length(), 0.6f + std::sqrt(0.02f) + 1e-5f);
        ++twitches;
    }
    // 0.1 to 1 s apart: at least six in 6 s, and never most of the frames.
    EXPECT_GE(twitches, 6);
    EXPECT_LE(twitches, 60);
}

TEST_F(StaringEye, FollowsWhileTheGameIsPaused) {
    Level3Eye& e = eye();
    s->step();
    s->time().setTimeScale(0.0f);
    const Vec2 spots[] = {{-10, 4}, {5, 20}, {5.2f, 4.1f}};
    for (const Vec2 spot : spots) {
        movePlayer(spot.x, spot.y);
        s->step(3);
        const Vec2 off = pupilAt(e) - aim(e);
        // No twitch while paused: the twitch waits in scaled time.
        EXPECT_NEAR(off.x, 0.0f, 1e-5f) << spot.x << ", " << spot.y;
        EXPECT_NEAR(off.y, 0.0f, 1e-5f) << spot.x << ", " << spot.y;
    }
}

TEST_F(StaringEye, MadeBeforeThePlayerItFollowsHimOnceHeIsThere) {
    s->world().destroy(*player);
    s->step();
    Level3Eye& e = eye();
    s->step(kSecond);
    player = &s->world().createObject("Player");
    movePlayer(-10, 4);
    s->step(3 * kSecond);
    for (int frame = 0; frame < kSecond; ++frame) {
        s->step();
        const Vec2 off = pupilAt(e) - aim(e);
        // On its aim, or a twitch off it.
        ASSERT_TRUE(off.length() < 1e-5f || (std::fabs(off.x - 0.1f) < 1e-5f && std::fabs(off.y - 0.1f) < 1e-5f))
            << "frame " << frame << ": the pupil is " << off.x << ", " << off.y << " off its aim";
    }
}

TEST_F(StaringEye, DisabledItHoldsItsPupilStillAndFollowsAgainOnceEnabled) {
    Level3Eye& e = eye();
    movePlayer(-10, 4);
    s->step(kSecond);
    e.setEnabled(false);
    EXPECT_FALSE(e.isSequenceRunning("moving"));
    const Vec2 held = pupilAt(e);
    movePlayer(5, 20);
    for (int frame = 0; frame < 4 * kSecond; ++frame) {
        s->step();
        ASSERT_EQ(pupilAt(e), held) << "frame " << frame << ": neither aimed nor twitched";
    }
    e.setEnabled(true);
    EXPECT_TRUE(e.isSequenceRunning("moving"));
    s->step(2);
    const Vec2 off = pupilAt(e) - aim(e);
    EXPECT_TRUE(off.length() < 1e-5f || std::fabs(off.x - 0.1f) < 1e-5f) << "aims up the screen again";
    EXPECT_NEAR(aim(e).y, 0.6f, 1e-5f);
}

}  // namespace
