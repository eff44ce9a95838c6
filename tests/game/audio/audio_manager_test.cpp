// One-shot sounds in a scene: each plays on a fresh child of the AudioManager's object that goes
// when the clip's length has passed; the sound switch and the pause silence them all.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/audio/audio_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/ui/world_fixture.h"
#include "tests/support/log_capture.h"

using game::AudioManager;
using testing_support::LogCapture;
using world_fixture::childrenNamed;
using world_fixture::clip;

namespace {

// Plays one-shot sounds by name in a loaded Hud scene and inspects the child objects that appear
// under the AudioManager. The fixture loads the scene and gives the manager short clips of known
// length; play() then requests a sound, and sources() finds the live audio sources under that
// name. Tests step the scenario with runFor, so lifetimes and echo gaps are checked against
// simulated seconds. Static state is reset on both sides of a test, because the manager handle and
// the pause flag outlive a scene.
class OneShots : public ::testing::Test {
protected:
    void SetUp() override {
        world_fixture::resetStatics();
        ASSERT_TRUE(s.load("Hud"));
        am = s.world().findObjectOfType<AudioManager>();
        ASSERT_NE(am, nullptr);
        // The list sizes matter: playerSwing2 asks for entry 2, which a list of two lacks.
        am->Footsteps = {clip("Footsteps/0", 0.5), clip("Footsteps/1", 0.5)};
        am->PlayerSwings = {clip("PlayerSwings/0", 0.5), clip("PlayerSwings/1", 0.5)};
        am->Magics = {clip("Magics/0", 0.5)};
        am->CrowWings = clip("CrowWings", 2.0);
        // At 0.3 s the clip is shorter than the 0.6 s between punches, so one punch's object is
        // gone before the next appears.
        am->Boss5PunchCutscene = clip("Boss5PunchCutscene", 0.3);
        am->StartTom = clip("StartTom", 0.5);
    }
    void TearDown() override { world_fixture::resetStatics(); }

    void play(std::string_view name) { AudioManager::SpawnSound(s.engine(), name); }
    /// The sources of the children named `name`, in creation order.
    std::vector<engine::AudioSource*> sources(std::string_view name) {
        std::vector<engine::AudioSource*> out;
        // A child marked for destruction may still hang under its parent, so it is skipped;
        // otherwise a finished sound would count as alive.
        for (engine::Transform* c : am->transform().children())
            if (c->gameObject().name() == name && !c->gameObject().isDestroying())
                out.push_back(c->gameObject().getComponent<engine::AudioSource>());
        return out;
    }

    testing_support::Scenario s{world_fixture::options()};
    AudioManager* am = nullptr;
};

}  // namespace

TEST_F(OneShots, PlaysOnceOnAFreshChildThatGoesAfterTheClip) {
    play("magic1");
    const auto made = sources("magic1");
    ASSERT_EQ(made.size(), 1u);
    const engine::AudioSource& src = *made[0];
    EXPECT_EQ(src.clip, am->Magics[0]);
    EXPECT_FLOAT_EQ(src.volume, 0.2f);
    EXPECT_FLOAT_EQ(src.pitch, 2.0f);
    EXPECT_FALSE(src.loop);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f);

    play("magic1");
    EXPECT_EQ(sources("magic1").size(), 2u) << "sounds overlap, each on its own object";
    // The clip's nominal length decides, whatever the pitch: a pitch of 2 still keeps it 0.5 s.
    s.runFor(0.45f);
    // Dividing the length by the pitch would give 0.5 / 2 = 0.25 s, and both would be gone by now.
    EXPECT_EQ(sources("magic1").size(), 2u);
    s.runFor(0.1f);
    EXPECT_TRUE(sources("magic1").empty());
}

namespace {
struct SilenceCase {
    const char* name;
    int soundSetting;
    bool paused;
};
void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }
// OneShots already derives from Test, so only the parameter interface is mixed in; TestWithParam
// would bring a second Test base.
class Silenced : public OneShots, public ::testing::WithParamInterface<SilenceCase> {};
}  // namespace

TEST_P(Silenced, NoSoundAndNoMessage) {
    s.settings().setInt("Sound", GetParam().soundSetting);
    game::UIManager::IsPaused = GetParam().paused;
    LogCapture log;
    // The names cover a list entry, single clips, the punch with its echo sequence, and a name
    // that selects nothing.
    for (const char* name : {"footstep", "magic0", "startTom", "boss5PunchCutscene", "noSuchSound"}) play(name);
    EXPECT_EQ(am->transform().childCount(), 0);
    // A sequence left running could still make echoes later, so an absence of children now is not
    // enough.
    EXPECT_FALSE(am->isSequenceRunning("PunchEcho"));
    // The silence check has to come before the clip lookup, or noSuchSound would log its message
    // here.
    EXPECT_EQ(log.count("AUDIOCLIP IS NULL"), 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, Silenced,
                         ::testing::Values(SilenceCase{"SoundOff", 1, false}, SilenceCase{"Paused", 0, true},
                                           SilenceCase{"Both", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OneShots, SoundSettingZeroPlays) {
    s.settings().setInt("Sound", 0);
    play("startTom");
    EXPECT_EQ(sources("startTom").size(), 1u);
}

TEST_F(OneShots, ANameWithoutAClipSaysSoOncePerCallAndMakesNothing) {
    LogCapture log;
    play("noSuchSound");
    play("Footstep");
    play("laser");         // in the catalogue, but the scene left Laser empty
    play("playerSwing2");  // entry 2 of a list of two
    EXPECT_EQ(log.count("AUDIOCLIP IS NULL"), 4);
    // The whole line is compared, so adding the sound's name to the message would fail here.
    for (const auto& line : log.lines()) {
        if (line.text.find("AUDIOCLIP") != std::string::npos) {
            EXPECT_EQ(line.text, "AUDIOCLIP IS NULL");
        }
    }
    EXPECT_EQ(am->transform().childCount(), 0);
}

TEST_F(OneShots, CrowWingsStartsAtARandomPlaceInItsClip) {
    std::vector<float> starts;
    // The scenario is not stepped between playing and reading, so time() still holds the starting
    // place.
    for (int i = 0; i < 40; ++i) play("crowWings");
    for (const auto* src : sources("crowWings")) starts.push_back(src->time());
    ASSERT_EQ(starts.size(), 40u);
    const auto [low, high] = std::minmax_element(starts.begin(), starts.end());
    EXPECT_GE(*low, 0.0f);
    EXPECT_LE(*high, 2.0f);
    // With uniform starts over 2 s, 40 draws miss the first or the last quarter only about once in
    // 100,000 runs each.
    EXPECT_LT(*low, 0.5f);
    EXPECT_GT(*high, 1.5f);
    play("magic0");
    EXPECT_EQ(sources("magic0").front()->time(), 0.0f) << "every other sound starts at 0";
}

TEST_F(OneShots, PunchEchoesThreeTimesSofterAndSofter) {
    play("boss5PunchCutscene");
    std::vector<float> volumes;
    // Gathers distinct volumes in the order first seen, so looking twice at the same punch adds
    // nothing.
    auto collect = [&] {
        for (const auto* src : sources("boss5PunchCutscene"))
            if (std::find(volumes.begin(), volumes.end(), src->volume) == volumes.end()) volumes.push_back(src->volume);
    };
    collect();
    EXPECT_EQ(volumes.size(), 1u);
    s.runFor(0.55f);
    collect();
    EXPECT_EQ(volumes.size(), 1u) << "0.6 s between punches";
    // Now at 0.65 s, just past the second punch at 0.6 s; the next step reaches 1.25 s, just past
    // the third at 1.2 s.
    s.runFor(0.1f);
    collect();
    s.runFor(0.6f);
    collect();
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_FLOAT_EQ(volumes[0], 0.3f);
    EXPECT_FLOAT_EQ(volumes[1], 0.2f);
    EXPECT_FLOAT_EQ(volumes[2], 0.1f);
    // The third punch ends near 1.5 s, so by 2.25 s nothing may remain, and a fourth punch at 1.8
    // s would also have gone.
    s.runFor(1.0f);
    EXPECT_EQ(am->transform().childCount(), 0);
}

TEST_F(OneShots, AfterASceneLoadTheNewScenesManagerPlays) {
    play("startTom");
    EXPECT_EQ(AudioManager::AM.get(), am);
    ASSERT_TRUE(s.load("0"));
    // The fixture's am belongs to the scene just replaced, so the new manager is looked up and
    // given its own clip.
    auto* fresh = s.world().findObjectOfType<AudioManager>();
    ASSERT_NE(fresh, nullptr);
    fresh->StartTom = clip("StartTom", 0.5);
    AudioManager::SpawnSound(s.engine(), "startTom");
    EXPECT_EQ(AudioManager::AM.get(), fresh);
    EXPECT_EQ(childrenNamed(fresh->gameObject(), "startTom"), 1);
}
