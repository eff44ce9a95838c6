// Boss 4's flight of crows on the scene of tests/fixtures/boss4code: one crow every SpawnRate, each
// flying straight at where the player stood when it was loosed, the flight's end, a crow that runs
// out of time and one that meets the player, and the damage that the player's own hurt area takes
// by the crow's tag.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/audio/audio_manager.h"
#include "game/bosses/boss_4_bird.h"
#include "game/game_statics.h"
#include "tests/game/bosses/boss4_code_fixture.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/scenario.h"

namespace {

using engine::GameObject;
using engine::Vec3;

using boss4_code::kFrame;
using boss4_code::kSecond;

class Boss4Birds : public boss4_code::Boss4Code {
protected:
    /// A flight of three crows, one a second, placed at (x, y): they leave from 1 over it when it
    /// starts, in the next step.
    engine::Ref<GameObject> placeFlight(float x, float y) {
        GameObject* flight = s.engine().instantiate("Boss4Code/Flight", {x, y, 0.0f});
        EXPECT_NE(flight, nullptr);
        return flight;
    }
};

TEST_F(Boss4Birds, OneCrowASecondEachStraightAtWhereThePlayerStoodAndTheFlightEndsASecondAfterTheLast) {
    // Far enough that no crow reaches the player in its 3 s.
    const engine::Ref<GameObject> flight = placeFlight(-30.0f, 9.0f);
    const Vec3 start(-30.0f, 10.0f, 0.0f);
    // The first two fly rightward (turned past a quarter), the last leftward.
    const std::vector<float> playerAt{0.0f, 4.0f, -58.0f};
    std::vector<engine::Ref<GameObject>> crows;
    std::vector<int> loosed;
    std::vector<Vec3> aimedAt;
    int flightGone = -1;
    for (int frame = 1; frame <= 5 * kSecond; ++frame) {
        // The player moves on as each crow is loosed.
        putPlayer(playerAt[std::min(crows.size(), playerAt.size() - 1)]);
        const Vec3 player = s.find("Player")->transform().position();
        s.step();
        for (GameObject* crow : live("Bird(Clone)")) {
            if (std::find(crows.begin(), crows.end(), crow) != crows.end()) continue;
            crows.emplace_back(crow);
            loosed.push_back(frame);
            aimedAt.push_back(player);
        }
        if (flightGone < 0 && !flight) flightGone = frame;
        // Each crow flies 9 units a second along the line from the start to the player it was
        // loosed at (the first, made as the flight starts, takes its first stride in that frame;
        // the later ones in the next).
        for (std::size_t i = 0; i < crows.size(); ++i) {
            if (!crows[i] || crows[i]->isDestroying()) continue;
            const Vec3 flown = crows[i]->transform().position() - start;
            const Vec3 wanted = aimedAt[i] - start;
            const float t = static_cast<float>(frame - loosed[i]) * kFrame;
            EXPECT_NEAR(flown.length(), 9.0f * (t + 0.5f * kFrame), 0.5f * 9.0f * kFrame + 0.01f) << "crow " << i;
            if (flown.length() == 0.0f) continue;
            // Drawn upright whichever way it flies: its drawing's top is its up axis times its y scale.
            EXPECT_GT(crows[i]->transform().up().y * crows[i]->transform().localScale().y, 0.0f) << "crow " << i;
            EXPECT_GT((flown.x * wanted.x + flown.y * wanted.y) / (flown.length() * wanted.length()), 0.99999f)
                << "crow " << i << " at " << t << " s";
        }
    }
    ASSERT_EQ(crows.size(), 3u);
    EXPECT_NEAR(static_cast<float>(loosed[1] - loosed[0]) * kFrame, 1.0f, 1.5f * kFrame);
    EXPECT_NEAR(static_cast<float>(loosed[2] - loosed[1]) * kFrame, 1.0f, 1.5f * kFrame);
    ASSERT_GE(flightGone, 0) << "the flight never ended";
    EXPECT_NEAR(static_cast<float>(flightGone - loosed[2]) * kFrame, 1.0f, 1.5f * kFrame);
}

TEST_F(Boss4Birds, ACrowThatRunsOutOfTimeLeavesNoBurst) {
    placeFlight(-40.0f, 9.0f);
    s.step();
    const engine::Ref<GameObject> first = live("Bird(Clone)").front();
    int lived = 1;
    while (first && lived < 4 * kSecond) {
        s.step();
        ++lived;
    }
    EXPECT_NEAR(static_cast<float>(lived) * kFrame, 3.0f, 2.0f * kFrame) << "its lifetime is 3 s";
    EXPECT_EQ(world_fixture::objectsNamed(s.world(), "HPPointDeath(Clone)"), 0);
}

TEST_F(Boss4Birds, ACrowThatMeetsThePlayerBurstsAndLeavesTheBurstBehind) {
    placeFlight(-6.0f, 1.0f);  // leaves from 2 over the ground, at the player's middle
    s.step();
    const engine::Ref<GameObject> first = live("Bird(Clone)").front();
    Vec3 last = first->transform().position();
    ASSERT_TRUE(s.runUntil(
        [&] {
            if (first) last = first->transform().position();
            return !live("HPPointDeath(Clone)").empty();
        },
        kSecond));
    EXPECT_FALSE(first) << "gone in the frame it met the player";
    const engine::Ref<GameObject> burst = live("HPPointDeath(Clone)").front();
    // Where it was, at most a stride on.
    EXPECT_LT((burst->transform().position() - last).length(), 9.0f / 64.0f + 0.01f);
    EXPECT_LT(std::abs(burst->transform().position().x - s.find("Player")->transform().position().x), 1.0f);
    // The fixture's burst never removes itself; the crow leaves it be.
    s.step(2 * kSecond);
    EXPECT_TRUE(burst);
}

struct Hurt {
    const char* name;
    bool gliding;
    int lost;
};
void PrintTo(const Hurt& h, std::ostream* os) { *os << h.name; }
class Boss4BirdsHurt : public Boss4Birds, public ::testing::WithParamInterface<Hurt> {};

TEST_P(Boss4BirdsHurt, ThePlayersHurtAreaTakesAPointForACrowUnlessHeGlides) {
    if (GetParam().gliding) s.find("Player")->getComponent<engine::Animator>()->setBool("Gliding", true);
    placeFlight(-6.0f, 1.0f);
    s.step();
    ASSERT_TRUE(s.runUntil([&] { return !live("HPPointDeath(Clone)").empty(); }, kSecond))
        << "the crow meets a gliding player all the same";
    s.step();
    EXPECT_EQ(points(), 5 - GetParam().lost);
}

INSTANTIATE_TEST_SUITE_P(Boss4Birds, Boss4BirdsHurt,
                         ::testing::Values(Hurt{"Standing", false, 1}, Hurt{"Gliding", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
