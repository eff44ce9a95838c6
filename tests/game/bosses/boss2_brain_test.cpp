// Boss 2's brain on the fixture boss: which attacks it picks and how, its drift, bob, eyes and
// face, the sway slam and the stones it brings down.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "tests/game/bosses/boss2_arena.h"

namespace {

using boss2_arena::Boss2Arena;
using boss2_arena::kDt;
using boss2_arena::kSecond;
using engine::GameObject;

class Boss2Brain : public Boss2Arena {};

// ---- the choice of attacks -------------------------------------------------------------------

struct ChoiceCase {
    int attacksAmount;
    std::set<int> expected;  ///< The attacks (currentAttack values) that must all be seen.
};

TEST_F(Boss2Brain, PicksOnlyTheAttacksItHasAndTheSlamSetsNoTrigger) {
    const std::vector<ChoiceCase> cases = {{2, {1, 2}}, {3, {1, 2, 3}}};
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE("attacksAmount " + std::to_string(c.attacksAmount));
        load(7);
        standApart(2.0f);
        game::EnemyData& stats = data();
        stats.attacksAmount = c.attacksAmount;
        stats.attackSpeedLR = 0.2f;
        stats.attackSpeedHR = 0.4f;
        stats.timeToAttack = 0.0f;
        std::set<int> seen;
        int previous = 0;
        run(60.0f, [&] {
            const int now = brain().currentAttack;
            if (now != 0 && previous == 0) {
                seen.insert(now);
                const int a = now - 1;
                // The pause after it grows by half a second per step of the attack's number.
                EXPECT_GE(stats.timeToAttack, 0.2f + 0.5f * static_cast<float>(a));
                EXPECT_LE(stats.timeToAttack, 0.4f + 0.5f * static_cast<float>(a));
                if (now == 3) {
                    // The slam is played in code: neither animator hears of it.
                    EXPECT_FALSE(animator("Boss2/Head").getTrigger("Attack_2"));
                    EXPECT_FALSE(animator("Boss2/Body").getTrigger("Attack_2"));
                    EXPECT_EQ(animator("Boss2/Body").currentStateName(), "Idle");
                    EXPECT_TRUE(brain().isSequenceRunning("Attack2Event"));
                } else {
                    // The other attacks play on both animators, each in its own state.
                    EXPECT_EQ(animator("Boss2/Head").currentStateName(), "Attack_" + std::to_string(a));
                    EXPECT_EQ(animator("Boss2/Body").currentStateName(), "Attack_" + std::to_string(a));
                }
            }
            // While an attack plays the timer stands still.
            if (now != 0) {
                EXPECT_EQ(stats.timerToAttack, 0.0f);
            }
            previous = now;
        });
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(Boss2Brain, TheBodysClipsEndTheirAttacks) {
    // The sweep's and the geysers' clips end with SetAttackFalse through Boss_2Events.
    for (const int a : {0, 1}) {
        const std::string state = "Attack_" + std::to_string(a);
        SCOPED_TRACE(state);
        load();
        standApart(2.0f);
        brain().currentAttack = a + 1;
        brain().setAnimators("Attack_", std::to_string(a));
        s->step();
        EXPECT_EQ(animator("Boss2/Head").currentStateName(), state);
        EXPECT_EQ(animator("Boss2/Body").currentStateName(), state);
        ASSERT_TRUE(s->runUntil([&] { return brain().currentAttack == 0; }, 2 * kSecond));
        EXPECT_EQ(animator("Boss2/Body").currentStateName(), "Idle");
    }
}

// ---- drift, bob, eyes and face ---------------------------------------------------------------

struct PoseCase {
    float d;            ///< Player x - boss x.
    int currentAttack;  ///< Held during the second.
    bool drifts;
    bool eyesFollow;
    float faceID;  ///< -1: not written (left at its start value).
};

TEST_F(Boss2Brain, DriftsBobsAndWatchesByDistanceAndAttack) {
    const std::vector<PoseCase> cases = {
        {3.0f, 0, false, true, 0.0f},   {-3.5f, 0, false, true, 0.0f},  {7.0f, 0, true, true, 0.0f},
        {-7.0f, 0, true, true, 0.0f},   {12.0f, 0, true, false, 1.0f},  {-12.0f, 0, true, false, 2.0f},
        {7.0f, 1, false, true, -1.0f},  {-7.0f, 3, false, true, -1.0f}, {12.0f, 3, false, false, -1.0f},
        {7.0f, 2, false, false, -1.0f},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE("d " + std::to_string(c.d) + ", attack " + std::to_string(c.currentAttack));
        load();
        standApart(c.d);
        GameObject& boss = at("Boss2");
        engine::Transform& eyes = at("Boss2/Head/Eyes").transform();
        eyes.setLocalPosition({0.7f, 0.5f, 0.0f});
        animator("Boss2/Head").setFloat("FaceID", -1.0f);
        brain().currentAttack = c.currentAttack;
        const engine::Vec3 from = boss.transform().position();
        const float seconds = 1.0f;
        float lastD = 0.0f;
        run(seconds, [&] { lastD = at("Player").transform().position().x - boss.transform().position().x; });
        const engine::Vec3 to = boss.transform().position();
        const float s = c.d >= 0.0f ? 1.0f : -1.0f;
        if (c.drifts) {
            EXPECT_NEAR(to.x - from.x, s * 2.0f * seconds, 0.05f);
            // Going right it sinks, going left it rises (0.2 units a second), and bobs on the way
            // by a hundredth of sin(5 t) each frame.
            float bob = 0.0f;
            for (int k = 0; k < static_cast<int>(seconds * kSecond); ++k)
                bob += std::sin(5.0f * static_cast<float>(k) * kDt) / 100.0f;
            EXPECT_NEAR(to.y - from.y, -s * 0.2f * seconds + bob, 0.005f);
            EXPECT_NEAR(brain().sinTimer, seconds, 0.02f);
        } else {
            EXPECT_EQ(to.x, from.x);
            EXPECT_EQ(to.y, from.y);
            EXPECT_EQ(brain().sinTimer, 0.0f);
        }
        if (c.eyesFollow) {
            EXPECT_NEAR(eyes.localPosition().x, 0.03f * lastD, 0.03f * 2.0f * kDt + 1e-4f);
        } else EXPECT_EQ(eyes.localPosition().x, 0.7f);
        EXPECT_EQ(eyes.localPosition().y, 0.5f);
        EXPECT_EQ(animator("Boss2/Head").getFloat("FaceID"), c.faceID);
    }
}

// ---- the sway slam ---------------------------------------------------------------------------

TEST_F(Boss2Brain, TheSlamRocksFourTimesOntoTheBogAndStandsUpAgain) {
    for (std::uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        load(seed);
        standApart(2.0f);
        holdCamera();
        data().attacksAmount = 3;
        brain().currentAttack = 3;
        brain().startSequence("Attack2Event");
        // The first impact comes as the slam begins: its sound is out already.
        watchSounds();
        const GameObject& camera = at("Camera");
        const engine::Transform& boss = at("Boss2").transform();
        const engine::Transform& smoke = at("Boss2/Smoke").transform();
        int jolts = 0;
        int frames = 0;
        float widest = 0.0f;
        while (brain().currentAttack != 0 && frames < 5 * kSecond) {
            const engine::Vec3 before = camera.transform().position();
            s->step();
            ++frames;
            watchSounds();
            if (camera.transform().position() != before) ++jolts;
            widest = std::max(widest, std::abs(boss.rotation()));
            if (brain().currentAttack != 0) {
                EXPECT_NEAR(smoke.rotation(), -boss.rotation() / 10.0f, 1e-3f);
            }
        }
        EXPECT_NEAR(static_cast<float>(frames) * kDt, 2.45f, 0.1f);
        EXPECT_EQ(soundsHeard("smallBoss2Attack"), 4);
        // Three jolts after the one at its start, one at each of the first three turning points.
        EXPECT_EQ(jolts, 3);
        EXPECT_NEAR(widest, 9.2f, 0.6f);
        EXPECT_EQ(boss.rotation(), 0.0f);
        EXPECT_FALSE(brain().isSequenceRunning("Attack2Event"));
    }
}

TEST_F(Boss2Brain, TheSlamEndsInASceneWithoutItsCameraOrSmoke) {
    // Its jolts and its smoke are for the eye: without them it still rocks and stands up again.
    standApart(2.0f);
    at("Camera").setTag("Untagged");
    brain().Smoke.reset();
    brain().currentAttack = 3;
    brain().startSequence("Attack2Event");
    ASSERT_TRUE(s->runUntil([&] { return brain().currentAttack == 0; }, 3 * kSecond));
    EXPECT_EQ(at("Boss2").transform().rotation(), 0.0f);
    EXPECT_EQ(log.count("Boss_2 on 'Boss2': a shake needs a CameraMovement"), 1);
    EXPECT_EQ(log.count("Boss_2 on 'Boss2': Attack2Event needs its Smoke"), 1);
}

TEST_F(Boss2Brain, TheSlamBringsDownFiveToNineStonesBetweenTheMarkersForSixSeconds) {
    std::set<int> counts;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        load(seed);
        standApart(2.0f);
        brain().currentAttack = 3;
        brain().startSequence("Attack2Event");
        const float left = at("Boss2 Stones/Markers/Left").transform().position().x;
        const float right = at("Boss2 Stones/Markers/Right").transform().position().x;
        const float height = at("Boss2 Stones/Markers/Left").transform().position().y;
        struct Seen {
            engine::Ref<GameObject> stone;
            int frame;
        };
        std::vector<Seen> stones;
        int frame = 0;
        const auto look = [&] {
            for (const auto& o : s->world().objects()) {
                GameObject& go = *o;
                if (go.name() != "StoneA(Clone)" && go.name() != "StoneB(Clone)") continue;
                if (std::any_of(stones.begin(), stones.end(), [&](const Seen& x) { return x.stone == &go; })) continue;
                stones.push_back({engine::Ref<GameObject>(go), frame});
                const engine::Vec3 p = go.transform().position();
                EXPECT_GE(p.x, left);
                EXPECT_LE(p.x, right);
                EXPECT_EQ(p.y, height);
                EXPECT_TRUE(go.activeSelf());
                EXPECT_EQ(go.transform().parent(), nullptr);
                const float turn = go.transform().rotation();
                EXPECT_EQ(turn, std::round(turn));
                EXPECT_GE(turn, 0.0f);
                EXPECT_LT(turn, 360.0f);
                if (go.name() == "StoneB(Clone)") {
                    EXPECT_EQ(go.transform().childCount(), 1);
                }
            }
        };
        look();
        while (frame < 11 * kSecond) {
            s->step();
            ++frame;
            look();
            for (const Seen& x : stones) {
                const int age = frame - x.frame;
                if (age < 6 * kSecond - 1) {
                    EXPECT_TRUE(x.stone) << "a stone went after " << age << " frames";
                }
                if (age > 6 * kSecond + 1) {
                    EXPECT_FALSE(x.stone) << "a stone stayed " << age << " frames";
                }
            }
        }
        ASSERT_GE(stones.size(), 5u);
        ASSERT_LE(stones.size(), 9u);
        counts.insert(static_cast<int>(stones.size()));
        // They come 0.4 seconds apart.
        for (std::size_t i = 1; i < stones.size(); ++i)
            EXPECT_NEAR(static_cast<float>(stones[i].frame - stones[i - 1].frame) * kDt, 0.4f, 2.0f * kDt);
        // The templates stay where they were, inactive.
        EXPECT_FALSE(at("Boss2 Stones/Kinds/StoneA").activeSelf());
    }
    // Across the seeds the count varies.
    EXPECT_GT(counts.size(), 1u);
}

}  // namespace
