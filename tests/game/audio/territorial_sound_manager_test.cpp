// An area's own ambience (tests/fixtures/intro, scene "Ambience"): the fades as the player walks
// in and out, a walk back in during the fade-out, the sound switch, other objects, and the boss
// fight's silencing, and the fields the content check refuses. Trigger contacts and the audio
// clock are real.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/content/content_library.h"
#include "engine/core/engine.h"
#include "engine/platform/engine_types.h"
#include "game/audio/territorial_sound_manager.h"
#include "game/register.h"
#include "tests/engine/content/project_folder.h"
#include "tests/game/scenes/intro_fixture.h"

using intro_fixture::kDt;

namespace {

constexpr float kMax = 0.5f;  // the area's MaxVolume; its ShowingSpeed of 0 means 1 a second

class Ambience : public intro_fixture::IntroScene {
protected:
    void SetUp() override {
        IntroScene::SetUp();
        load("Ambience");
    }
    // Teleports the object, then steps one frame, so the trigger contact and the first frame of a
    // fade it starts are over on return; the checks allow an extra kDt for that. In this scene x
    // 10 lies inside the area, 0 and -5 outside.
    void move(const char* who, float x) {
        at(who).transform().setPosition({x, 0, 0});
        s.step();
    }
    engine::AudioSource& source() { return *at("Area").getComponent<engine::AudioSource>(); }
    game::TerritorialSoundManager& area() { return *at("Area").getComponent<game::TerritorialSoundManager>(); }
};

}  // namespace

TEST_F(Ambience, FadesInToItsVolumeWhileThePlayerIsInsideAndOutThenStopsWhenHeLeaves) {
    EXPECT_EQ(area().ShowingSpeed, 1.0f) << "0 means 1";
    move("Player", 10);
    ASSERT_TRUE(source().isPlaying());
    EXPECT_LE(source().volume, kDt + 1e-6f) << "from 0";
    s.runFor(0.25f);
    // The quarter second gives 0.25, and move() has already run one frame of the fade.
    EXPECT_NEAR(source().volume, 0.25f + kDt, 2 * kDt) << "one unit of volume a second";
    // 0.75 s in all is more than the 0.5 s the fade needs, so it must have ended by now.
    s.runFor(0.5f);
    EXPECT_GE(source().volume, kMax);
    EXPECT_LE(source().volume, kMax + kDt + 1e-6f) << "overshoots by one frame's step at most";
    const float held = source().volume;
    s.runFor(0.5f);
    EXPECT_EQ(source().volume, held) << "the fade-in is over";

    move("Player", 0);
    EXPECT_LT(source().volume, held);
    ASSERT_TRUE(s.runUntil([&] { return !source().isPlaying(); }, 60));
    EXPECT_LE(source().volume, 0.0f);
    // A paused clip would keep its position; a stopped one goes back to 0.
    EXPECT_EQ(source().time(), 0.0f) << "stopped, not paused";
}

TEST_F(Ambience, WalkingBackInDuringTheFadeOutRestartsTheClipFromSilence) {
    move("Player", 10);
    s.runFor(1.0f);
    move("Player", 0);
    s.runFor(0.2f);
    ASSERT_TRUE(source().isPlaying());
    // If the fade-out had already finished, starting from 0 below would prove nothing.
    ASSERT_GT(source().volume, 0.1f) << "still fading out";
    move("Player", 10);
    EXPECT_LE(source().volume, kDt + 1e-6f) << "from 0 again, not the fade-out's volume";
    // About 1.2 s have played by now, so a clip that merely carried on would fail this.
    EXPECT_LE(source().time(), 2 * kDt) << "from the clip's start";
    s.runFor(0.3f);
    // A fade-out left running beside the fade-in would pull the volume back down and leave it
    // short of 0.3.
    EXPECT_NEAR(source().volume, 0.3f, 3 * kDt) << "only the fade-in runs";
}

TEST_F(Ambience, ARandomStartPutsTheClipSomewhereWithinItsLength) {
    area().IsRandomStartPlayPosition = true;
    move("Player", 10);
    const float first = source().time();
    // A clip started at 0 could be only a frame or so in, so a larger time shows the random start.
    EXPECT_GT(first, 2 * kDt);
    EXPECT_LE(first, 60.0f);
    move("Player", 0);
    move("Player", 10);
    EXPECT_NE(source().time(), first);
}

TEST_F(Ambience, WithSoundSwitchedOffCrossingTheAreaChangesNothing) {
    // The setting is inverted: 1 switches the sound off, 0 switches it on.
    s.settings().setInt("Sound", 1);
    move("Player", 10);
    s.runFor(0.5f);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(source().volume, 0.0f);

    // A sound that was already playing plays on when the player leaves with the sound off.
    s.settings().setInt("Sound", 0);
    // The player is already inside, so he has to leave and enter again to start the sound.
    move("Player", 0);
    move("Player", 10);
    s.runFor(1.0f);
    s.settings().setInt("Sound", 1);
    move("Player", 0);
    s.runFor(1.0f);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_GE(source().volume, kMax);
}

TEST_F(Ambience, OnlyThePlayerCounts) {
    move("Crow", 10);
    s.runFor(0.5f);
    EXPECT_FALSE(source().isPlaying());
    move("Player", 10);
    s.runFor(1.0f);
    // The player stays at 10, so only the crow's exit could start a fade-out here.
    move("Crow", -5);
    s.runFor(0.5f);
    EXPECT_GE(source().volume, kMax) << "the crow leaving does not fade it";
}

TEST_F(Ambience, StopAllSoundsFadesAPlayingAreaOutAndLeavesASilentOneAlone) {
    area().StopAllSounds();
    s.step();
    EXPECT_FALSE(area().isSequenceRunning("StopSound"));
    move("Player", 10);
    // After 0.2 s the volume is only about 0.2 of 0.5, so the fade-in is still running.
    s.runFor(0.2f);
    area().StopAllSounds();
    // No frame is stepped after the call, so the swap of sequences has to happen inside
    // StopAllSounds itself.
    EXPECT_FALSE(area().isSequenceRunning("StartSound")) << "the fade-in gave way";
    EXPECT_TRUE(area().isSequenceRunning("StopSound"));
    ASSERT_TRUE(s.runUntil([&] { return !source().isPlaying(); }, 60));
}

namespace {

struct BadField {
    const char* name;
    const char* component;
    const char* place;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadField's namespace;
// it prints the name instead of the struct's bytes.
void PrintTo(const BadField& c, std::ostream* os) { *os << c.name; }
class AmbienceContent : public ::testing::TestWithParam<BadField> {};

}  // namespace

TEST_P(AmbienceContent, RefusesVolumesAndSpeedsBelowZeroAtTheirPlace) {
    const BadField& c = GetParam();
    content_tests::ProjectFolder project;
    project.write("scenes/S.json",
                  std::string(R"({ "objects": [ { "name": "Area", "components": [ )") + c.component + " ] } ] }");
    engine::TypeRegistry registry;
    engine::withEngineTypes(game::registerComponents)(registry);
    engine::ContentLibrary library(project.root(), registry);
    engine::ContentErrors errors;
    // The project itself loads without errors; the bad value is reported only when the scene is
    // asked for.
    ASSERT_TRUE(library.loadProject(errors)) << engine::toString(errors);
    EXPECT_EQ(library.scene("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << engine::toString(errors);
    EXPECT_EQ(errors[0].place, c.place);
    EXPECT_NE(errors[0].message.find("0 or more"), std::string::npos) << errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AmbienceContent,
    ::testing::Values(BadField{"NegativeSpeed", R"({ "type": "TerritorialSoundManager", "ShowingSpeed": -1 })",
                               "/objects/0/components/0/ShowingSpeed"},
                      BadField{"NegativeVolume", R"({ "type": "TerritorialSoundManager", "MaxVolume": -0.5 })",
                               "/objects/0/components/0/MaxVolume"}),
    [](const auto& info) { return std::string(info.param.name); });
