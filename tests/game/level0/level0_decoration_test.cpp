// Level "0"'s ruins decoration as a player meets it: the broken pillar in front of the path fades
// to half while he walks behind it and back once he is past, and the arch behind the path is
// drawn only once the camera has come near.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/game_run.h"

namespace {

using game_run::kSecond;

class Level0Decoration : public game_run::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_TRUE(s.load("0"));
        s.step();
    }
    engine::SpriteRenderer& sprite(const char* name) { return *s.component<engine::SpriteRenderer>(name); }
    float playerX() { return s.find("Player")->transform().position().x; }
};

}  // namespace

TEST_F(Level0Decoration, ThePillarInFrontFadesToHalfWhileThePlayerWalksBehindItAndBack) {
    s.find("Player")->transform().setPosition({166, 0.02f, 0});
    s.step(kSecond);
    ASSERT_EQ(sprite("Ruin Front").color.a, 1.0f);
    s.hold(engine::Key::Right);
    float lowest = 1.0f;
    int half = 0;
    ASSERT_TRUE(s.runUntil(
        [&] {
            lowest = std::min(lowest, sprite("Ruin Front").color.a);
            if (sprite("Ruin Front").color.a == 0.5f) ++half;
            return playerX() > 176.0f;
        },
        5 * kSecond));
    s.release(engine::Key::Right);
    EXPECT_GT(half, 0) << "half while he was behind it";
    EXPECT_GT(lowest, 0.5f - game_run::kDt - 1e-4f) << "and never much less";
    s.step(kSecond);
    EXPECT_EQ(sprite("Ruin Front").color.a, 1.0f) << "whole again once he is past";
}

TEST_F(Level0Decoration, TheArchBehindThePathIsDrawnOnlyOnceTheCameraIsNear) {
    EXPECT_FALSE(sprite("Ruin Arch").enabled()) << "far from the start";
    s.find("Player")->transform().setPosition({155, 0.02f, 0});
    s.find("Camera")->transform().setPosition({155, 3, -10});
    s.step(2);
    EXPECT_TRUE(sprite("Ruin Arch").enabled())
        << "its edge 22.3 units away: past the widest view's (21), inside the camera's area (24)";
    s.find("Player")->transform().setPosition({100, 3.22f, 0});
    s.find("Camera")->transform().setPosition({100, 6.2f, -10});
    s.step(2);
    EXPECT_FALSE(sprite("Ruin Arch").enabled()) << "off again once the camera has gone";
}
