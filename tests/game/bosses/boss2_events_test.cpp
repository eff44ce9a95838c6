// Boss 2's animation events on the fixture boss, reached through its body's clips: the claw
// sweep's strike at attackPlace, the row of geysers, and the content check of what the clips call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/anim/event_check.h"
#include "engine/core/engine.h"
#include "game/bosses/boss_2_events.h"
#include "tests/game/bosses/boss2_arena.h"
#include "tests/game/ui/world_fixture.h"

namespace {

using boss2_arena::Boss2Arena;
using boss2_arena::kDt;
using boss2_arena::kSecond;
using engine::GameObject;

class Boss2Events : public Boss2Arena {};

TEST_F(Boss2Events, TheSweepPlacesItsStrikeAtAttackPlaceForItsAnimation) {
    standApart(2.0f);
    // The boss leans; its strike is placed unturned all the same.
    at("Boss2").transform().setRotation(5.0f);
    brain().currentAttack = 1;
    brain().setAnimators("Attack_", "0");
    watchSounds();
    GameObject* strike = nullptr;
    int placedAt = 0;
    ASSERT_TRUE(s->runUntil(
        [&] {
            watchSounds();
            ++placedAt;
            return (strike = s->find("Attack_B2Fixture(Clone)")) != nullptr;
        },
        kSecond));
    // Half a second into the sweep.
    EXPECT_NEAR(static_cast<float>(placedAt) * kDt, 0.5f, 2.0f * kDt);
    EXPECT_EQ(strike->transform().position(), at("Boss2/AttackPlace").transform().position());
    EXPECT_EQ(strike->transform().rotation(), 0.0f);
    EXPECT_EQ(soundsHeard("boss2Clap"), 1);
    const engine::Ref<GameObject> placed(strike);
    s->step(static_cast<int>(0.5f * kSecond) - 2);
    EXPECT_TRUE(placed) << "it lives as long as its animation";
    s->step(3);
    EXPECT_FALSE(placed);
}

TEST_F(Boss2Events, TheGeysersEruptOneAfterAnotherWithDirtAndAJolt) {
    standApart(2.0f);
    holdCamera();
    brain().currentAttack = 2;
    brain().setAnimators("Attack_", "1");
    const std::vector<std::string> row = {"Boss2 Geysers/G0", "Boss2 Geysers/G1", "Boss2 Geysers/G2",
                                          "Boss2 Geysers/G3"};
    std::vector<int> erupted(row.size(), -1);
    int jolts = 0;
    for (int frame = 1; frame <= 2 * kSecond; ++frame) {
        const engine::Vec3 camera = at("Camera").transform().position();
        s->step();
        watchSounds();
        if (at("Camera").transform().position() != camera) ++jolts;
        for (std::size_t i = 0; i < row.size(); ++i)
            if (erupted[i] < 0 && animator(row[i]).currentStateName() == "Erupt") erupted[i] = frame;
    }
    for (std::size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(row[i]);
        ASSERT_GE(erupted[i], 0) << "never erupted";
        // The first a quarter of a second into the clip, then one every 0.2 s, in child order.
        EXPECT_NEAR(static_cast<float>(erupted[i] - erupted[0]) * kDt, 0.2f * static_cast<float>(i), 2.0f * kDt);
    }
    EXPECT_NEAR(static_cast<float>(erupted[0]) * kDt, 0.25f, 2.0f * kDt);
    EXPECT_EQ(soundsHeard("dirt"), 4);
    EXPECT_EQ(jolts, 4);
    // The clip ends the attack.
    EXPECT_EQ(brain().currentAttack, 0);
}

TEST_F(Boss2Events, TheContentCheckKnowsWhatBoss2sClipsCall) {
    const std::filesystem::path root = s->engine().content().root();
    const std::filesystem::path broken = root / "animations/Boss2Fixture/Broken.clip.json";
    std::ofstream(broken) << R"({ "length": 1, "events": [
        {"time": 0.1, "method": "createSwing", "arg": "NoSuchSweep"},
        {"time": 0.2, "method": "SpawnSound", "arg": "noSuchSound"},
        {"time": 0.3, "method": "StartGeysers"},
        {"time": 0.4, "method": "StartGaysers"},
        {"time": 0.5, "method": "SetAttackFalse"}
    ] })";
    const engine::ContentErrors errors = engine::checkAnimationEvents(s->engine().content());
    std::filesystem::remove(broken);
    std::vector<std::string> ours;
    for (const engine::ContentError& e : errors)
        if (e.file.find("Boss2Fixture") != std::string::npos) ours.push_back(e.file + " " + e.place + ": " + e.message);
    // The fixture's own clips pass; the broken one is caught at each wrong event, and only there.
    ASSERT_EQ(ours.size(), 3u) << ::testing::PrintToString(ours);
    EXPECT_NE(ours[0].find("/events/0/arg"), std::string::npos);
    EXPECT_NE(ours[0].find("Prefabs/FX/Swings/Attack_NoSuchSweep"), std::string::npos);
    EXPECT_NE(ours[1].find("/events/1/arg"), std::string::npos);
    EXPECT_NE(ours[2].find("/events/2/method"), std::string::npos);
}

}  // namespace
