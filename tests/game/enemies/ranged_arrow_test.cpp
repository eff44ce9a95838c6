// The arrow: its flight along x (dir +1 to the left, -1 to the right), its end 4 seconds after it
// was loosed, and what it does on meeting the player: a standing player gets the burst 2.4 above
// the arrow and the hit (a point, or the cannot-attack marker for a disarming arrow), a gliding or
// dead one lets it fly on.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/particle_system.h"
#include "game/enemies/arrow.h"
#include "game/player/player_cant_attack.h"
#include "tests/game/enemies/ranged_fixture.h"

using ranged_fixture::frames;
using ranged_fixture::kFrame;

namespace {

class Arrows : public ranged_fixture::Ranged {
protected:
    void SetUp() override {
        Ranged::SetUp();
        s.step(2);
    }
};

}  // namespace

TEST_F(Arrows, FlyAgainstTheirDirAndAreGoneFourSecondsAfterTheyWereLoosed) {
    struct Case {
        int dir;
        float dx;  ///< Distance covered in 1 s at 8 units a second.
    };
    engine::GameObject* arrows[2];
    const Case cases[] = {{1, -8.0f}, {-1, 8.0f}};
    // High above everything, so they meet nothing.
    for (int i = 0; i < 2; ++i) {
        arrows[i] = &spawn("Ranged/Arrow", 100.0f, 30.0f + 5.0f * static_cast<float>(i));
        arrows[i]->getComponent<game::Arrow>()->dir = cases[i].dir;
    }
    s.step(frames(1.0f));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].dir);
        EXPECT_NEAR(arrows[i]->transform().position().x, 100.0f + cases[i].dx, 1e-3f);
        EXPECT_EQ(arrows[i]->transform().position().y, 30.0f + 5.0f * static_cast<float>(i));
    }
    s.step(frames(3.0f) - 2);
    EXPECT_EQ(objects("Arrow(Clone)"), 2) << "still flying a moment before 4 s";
    s.step(3);
    EXPECT_EQ(objects("Arrow(Clone)"), 0) << "gone at 4 s, having met nothing";
}

namespace {

struct MeetCase {
    const char* name;
    const char* arrow;
    const char* playerBool;  ///< Set on the player's animator before the arrow comes, or "".
    bool bursts;
    int pointsLost;
    bool disarmed;
};
void PrintTo(const MeetCase& c, std::ostream* os) { *os << c.name; }
class ArrowMeetsPlayer : public Arrows, public ::testing::WithParamInterface<MeetCase> {};

}  // namespace

TEST_P(ArrowMeetsPlayer, BurstsOnAStandingPlayerAndPassesAGlidingOrDeadOne) {
    const MeetCase& c = GetParam();
    const float playerX = x("Player");
    if (*c.playerBool) animator("Player").setBool(c.playerBool, true);
    engine::GameObject& arrow = spawn(c.arrow, playerX + 3.0f, 0.0f);
    const std::string name = std::string(c.arrow).substr(std::string(c.arrow).find('/') + 1) + "(Clone)";
    float lastX = arrow.transform().position().x;
    // Until it is gone or well past the player.
    for (int f = 0; f < frames(1.5f) && live(name) && lastX > playerX - 2.0f; ++f) {
        lastX = arrow.transform().position().x;
        s.step();
    }
    engine::GameObject* burst = live("Burst(Clone)");
    EXPECT_EQ(burst != nullptr, c.bursts);
    EXPECT_EQ(live(name) == nullptr, c.bursts) << "a burst arrow is gone; a passing one flies on";
    EXPECT_EQ(points(), 5 - c.pointsLost);
    EXPECT_EQ(game::PlayerCantAttack::instance, c.disarmed);
    if (!burst) return;
    // Where the arrow was when it met the player, 2.4 higher.
    EXPECT_NEAR(burst->transform().position().x, lastX, 8.0f * kFrame + 1e-4f);
    EXPECT_GT(burst->transform().position().x, playerX);
    EXPECT_LT(burst->transform().position().x, playerX + 1.0f) << "at the player's near side";
    EXPECT_FLOAT_EQ(burst->transform().position().y, 2.4f);
    // Removed after its particles' duration, 0.75 s.
    ASSERT_EQ(burst->getComponent<engine::ParticleSystem>()->duration, 0.75f);
    s.step(frames(0.7f));
    EXPECT_EQ(objects("Burst(Clone)"), 1);
    s.step(frames(0.1f));
    EXPECT_EQ(objects("Burst(Clone)"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Players, ArrowMeetsPlayer,
    ::testing::Values(MeetCase{"StandingLosesAPoint", "Ranged/Arrow", "", true, 1, false},
                      MeetCase{"StandingIsDisarmedAtNoCost", "Ranged/DisarmingArrow", "", true, 0, true},
                      MeetCase{"GlidingLetsItPass", "Ranged/Arrow", "Gliding", false, 0, false},
                      MeetCase{"DeadLetsItPass", "Ranged/Arrow", "Death", false, 0, false},
                      MeetCase{"GlidingLetsADisarmingOnePass", "Ranged/DisarmingArrow", "Gliding", false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arrows, FlyOnThroughAnythingButThePlayer) {
    // Stump at x -40 is an untagged figure on the arrows' layers with the player's animator.
    engine::GameObject& arrow = spawn("Ranged/Arrow", -37.0f, 0.0f);
    s.step(frames(0.75f));
    EXPECT_NEAR(arrow.transform().position().x, -37.0f - 6.0f, 1e-3f) << "it flies on past the figure";
    EXPECT_EQ(objects("Burst(Clone)"), 0);
    EXPECT_EQ(objects("Arrow(Clone)"), 1);
}
