// AudioSource as game code sees it: play, stop, pause, position, volume, pitch and loop, all on
// the logical clock, which must behave the same with a sound device, without one, and when the
// device fails to open.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "tests/engine/audio/audio_rig.h"
#include "tests/engine/content/project_folder.h"
#include "tests/support/log_capture.h"

using namespace engine;
using audio_test::Device;
using audio_test::Rig;
using testing_support::LogCapture;

namespace audio_test {
// GoogleTest looks for a parameter's printer in the namespace of its type.
static void PrintTo(Device d, std::ostream* os) { *os << nameOf(d); }
}  // namespace audio_test

namespace {

// Expected positions are multiples of this value, so it has to equal the time that one
// rig.s.step() advances: 30 steps then stand for 0.5 s.
constexpr float kDt = 1.0f / 60.0f;  // the scenario's frame

// Each test below runs once per Device value on a rig of its own. The bodies look at nothing but
// the sources' logical state, since a sound device is open in just one of the three runs.
class AudioSourceTest : public ::testing::TestWithParam<Device> {
protected:
    // The assertion is fatal, so a scene that did not load skips the test body. The references
    // below are bound earlier, during construction, where source() throws if an object has no
    // AudioSource.
    void SetUp() override { ASSERT_TRUE(rig.loaded); }
    // The rig has to stay above the references, because members are initialised in order of
    // declaration and both references point into its scene.
    Rig rig{GetParam()};
    AudioSource& music = rig.source("Music");
    AudioSource& blip = rig.source("Blip");
};

}  // namespace

// Covers playOnAwake and the wrap of a looping clip. 60 frames put the clock at 1 s; 240 more make
// 5 s, and 5 - 4 leaves 1 s again, with the source still playing.
TEST_P(AudioSourceTest, PlaysOnAwakeAndLoopsAround) {
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(blip.isPlaying()) << "playOnAwake is off";
    EXPECT_FALSE(rig.source("Silent").isPlaying()) << "nothing to play";
    ASSERT_NEAR(music.clip->length(), 4.0, 1e-9);
    rig.s.step(60);
    EXPECT_NEAR(music.time(), 1.0f, 1e-4);
    rig.s.step(240);  // five seconds in all: once round the loop and a second more
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(music.time(), 1.0f, 1e-3);
}

// The frame counts come from length * 60 / pitch: 0.5 * 60 / 2 = 15 frames at double speed, and 60
// at half speed.
TEST_P(AudioSourceTest, AClipEndsAfterItsLengthAtThePitchsSpeed) {
    ASSERT_NEAR(blip.clip->length(), 0.5, 1e-9);
    const struct {
        float pitch;
        int frames;  ///< frames of 1/60 s until half a second of clip has played
    } cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}};
    for (const auto& c : cases) {
        blip.pitch = c.pitch;
        // One source serves all the cases, because the clip that ended in the previous pass has
        // rewound to 0 and play() starts from there.
        blip.play();
        // Stops one frame short of the end. At pitch 2, 14 frames reach 14/60 * 2 = 0.467 s, still
        // inside the clip; the fifteenth reaches 0.5 s and has to end it, even if the summed time
        // is off by a rounding error.
        rig.s.step(c.frames - 1);
        EXPECT_TRUE(blip.isPlaying()) << "pitch " << c.pitch;
        EXPECT_NEAR(blip.time(), (c.frames - 1) * kDt * c.pitch, 1e-4) << "pitch " << c.pitch;
        rig.s.step();
        EXPECT_FALSE(blip.isPlaying()) << "pitch " << c.pitch;
        EXPECT_EQ(blip.time(), 0.0f) << "an ended clip rewinds";
    }
}

// Pitch is held to 0.01..10 and volume to 0..1, and NaN falls to the lower bound of each. NaN
// compares false with everything, so a plain min/max clamp may let it through, and a NaN pitch
// would spoil the clock for good.
TEST_P(AudioSourceTest, PitchAndVolumeAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float set, pitch;
    } pitches[] = {{1.5f, 1.5f}, {0.0f, 0.01f}, {-3.0f, 0.01f}, {nan, 0.01f}, {50.0f, 10.0f}};
    for (const auto& c : pitches) {
        blip.pitch = c.set;
        EXPECT_FLOAT_EQ(blip.effectivePitch(), c.pitch) << c.set;
        // Stopping first puts the clock back to 0, so the single frame below measures this case
        // alone. Even at pitch 10 that frame covers 0.167 s, which stays inside the half-second
        // clip.
        blip.stop();
        blip.play();
        rig.s.step();
        EXPECT_NEAR(blip.time(), kDt * c.pitch, 1e-6) << "the clock runs at the clamped pitch, set " << c.set;
    }
    const struct { float set, volume; } volumes[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {nan, 0.0f}};
    for (const auto& c : volumes) {
        blip.volume = c.set;
        EXPECT_FLOAT_EQ(blip.effectiveVolume(), c.volume) << c.set;
    }
}

// The music counts 30 frames, holds for 30 and counts 30 more, so it reads 0.5 s after the pause
// and 1.0 s at the end, not 1.5 s.
TEST_P(AudioSourceTest, PauseHoldsThePositionAndStopRewinds) {
    rig.s.step(30);
    music.pause();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(music.isPaused());
    rig.s.step(30);
    EXPECT_NEAR(music.time(), 0.5f, 1e-4);
    music.unPause();
    rig.s.step(30);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(music.time(), 1.0f, 1e-4);
    music.stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FALSE(music.isPaused());
    EXPECT_EQ(music.time(), 0.0f);
    // The blip has not been started in this test, so pause() has nothing to hold and must leave it
    // stopped.
    blip.pause();
    EXPECT_FALSE(blip.isPaused()) << "a source that is not playing does not pause";
}

// play() depends on the state it finds: a stopped source starts at the position set before, a
// playing one goes back to 0, and a paused one continues where it stands.
TEST_P(AudioSourceTest, PlayStartsFromTheSetTimeAndStartsOverWhenPlaying) {
    blip.setTime(0.25f);
    blip.play();
    rig.s.step(3);
    EXPECT_NEAR(blip.time(), 0.25f + 3 * kDt, 1e-5);
    blip.play();
    EXPECT_EQ(blip.time(), 0.0f) << "a playing source starts over";
    music.pause();
    music.setTime(2.0f);
    music.play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.time(), 2.0f) << "a paused source goes on from its position";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // setTime clamps to 0..length, so 9.0 becomes 0.5, the length of the blip, and NaN becomes 0.
    // No frame passes between the cases, so the clock cannot move the values.
    const struct { float set, time; } cases[] = {{0.4f, 0.4f}, {-1.0f, 0.0f}, {9.0f, 0.5f}, {nan, 0.0f}};
    for (const auto& c : cases) {
        blip.setTime(c.set);
        EXPECT_FLOAT_EQ(blip.time(), c.time) << c.set;
    }
    // The blip is still playing from the play() above. Setting the end position does not end the
    // clip by itself, as the 9.0 case read back 0.5 and not 0; the next frame does that.
    blip.setTime(0.5f);
    rig.s.step();
    EXPECT_FALSE(blip.isPlaying()) << "set to its very end, a clip ends at the next frame";
}

// The source clock ignores the game's time scale but obeys the application pause. The first 30
// frames count at scale 0, the next 30 do not count, and the last 30 do, which gives 0.5, 0.5 and
// 1.0 s.
TEST_P(AudioSourceTest, TheTimeScaleDoesNotSlowSoundsButAnAppPauseStopsTheClock) {
    rig.s.time().setTimeScale(0.0f);
    rig.s.step(30);
    EXPECT_NEAR(music.time(), 0.5f, 1e-4) << "a frozen game still plays its sounds";
    rig.s.engine().setApplicationPaused(true);
    rig.s.step(30);
    EXPECT_NEAR(music.time(), 0.5f, 1e-4) << "nothing is heard in the background, so nothing is missed";
    rig.s.engine().setApplicationPaused(false);
    rig.s.step(30);
    EXPECT_NEAR(music.time(), 1.0f, 1e-4);
}

// Deactivating the object and disabling the component both stop a source at once, with no frame in
// between. It is a stop and not a pause: the music had reached 0.5 s and comes back at 0.
TEST_P(AudioSourceTest, SwitchingOffStopsAndSwitchingOnPlaysOnAwakeAgain) {
    rig.s.step(30);
    music.gameObject().setActive(false);
    EXPECT_FALSE(music.isPlaying());
    rig.s.step(30);
    music.gameObject().setActive(true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.time(), 0.0f);
    blip.play();
    blip.setEnabled(false);
    EXPECT_FALSE(blip.isPlaying());
    blip.setEnabled(true);
    EXPECT_FALSE(blip.isPlaying()) << "without playOnAwake it stays quiet";
}

TEST_P(AudioSourceTest, PlayWithoutAClipIsLoggedOnce) {
    // The capture begins after the rig has loaded its scene, so it counts just what the two play()
    // calls and the step write.
    LogCapture log;
    AudioSource& silent = rig.source("Silent");
    silent.play();
    silent.play();
    rig.s.step();
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_EQ(log.count("'Silent' has no clip to play"), 1) << log.all();
}

// The same methods as above, called through their registered names. Each call has to report
// success and also change the source, so a name bound to the wrong method would show.
TEST_P(AudioSourceTest, MethodsAreReachableByName) {
    EXPECT_TRUE(rig.s.call("Blip", "AudioSource", "play"));
    EXPECT_TRUE(blip.isPlaying());
    EXPECT_TRUE(rig.s.call("Blip", "AudioSource", "setTime", 0.3f));
    EXPECT_FLOAT_EQ(blip.time(), 0.3f);
    EXPECT_TRUE(rig.s.call("Blip", "AudioSource", "pause"));
    EXPECT_TRUE(blip.isPaused());
    EXPECT_TRUE(rig.s.call("Blip", "AudioSource", "unPause"));
    EXPECT_TRUE(blip.isPlaying());
    EXPECT_TRUE(rig.s.call("Blip", "AudioSource", "stop"));
    EXPECT_FALSE(blip.isPlaying());
    // The indexes depend on the fixture scene: the first component of its first object must be the
    // source that holds Music/Phrase. The clip field is dumped as the clip's name.
    EXPECT_EQ(rig.s.engine().dumpState()["objects"][0]["components"][0]["fields"]["clip"], "Music/Phrase");
}

// nameOf becomes the last part of the test's name, so a new Device value needs a distinct name
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest, ::testing::Values(Device::Null, Device::None, Device::Broken),
                         [](const auto& info) { return std::string(audio_test::nameOf(info.param)); });

// One script of everything game code does with sources, run on each kind of device: what the
// game sees frame by frame must not depend on whether anything is heard.
TEST(AudioSourceDevices, EveryDeviceGivesTheSameFrames) {
    // Plays the script on a fresh rig and returns one line of text per frame, with the state and
    // position of each source still present.
    const auto run = [](Device d) {
        Rig rig(d);
        EXPECT_TRUE(rig.loaded);
        EXPECT_EQ(rig.system->hasDevice(), d == Device::Null);
        std::ostringstream trace;
        // The action of a frame comes before its step, so its effect already shows in that frame's
        // line. The Long source at pitch 3 moves 0.05 s per frame; set to 19 s at frame 40, it
        // needs 20 frames for its last second and so ends within the script.
        for (int frame = 0; frame < 200; ++frame) {
            switch (frame) {
                case 5: rig.source("Blip").play(); break;
                case 12:
                    rig.source("Long").pitch = 3.0f;
                    rig.source("Long").play();
                    break;
                case 20: rig.source("Music").pause(); break;
                case 40: rig.source("Long").setTime(19.0f); break;
                case 45:
                    rig.source("Music").unPause();
                    rig.source("Blip").loop = true;
                    rig.source("Blip").play();
                    break;
                case 70: rig.s.engine().setApplicationPaused(true); break;
                case 80: rig.s.engine().setApplicationPaused(false); break;
                case 90: rig.s.time().setTimeScale(0.0f); break;
                case 120: rig.s.engine().destroy(rig.source("Blip").gameObject()); break;
                case 150: rig.source("Music").stop(); break;
                default: break;
            }
            rig.s.step();
            // Looks the component up directly because source() throws when it is absent, and the
            // Blip object is destroyed at frame 120. From then on it drops out of the trace.
            for (const char* name : {"Music", "Blip", "Long"})
                if (auto* a = rig.s.component<AudioSource>(name))
                    trace << name
                          << (a->isPlaying()  ? " playing "
                              : a->isPaused() ? " paused "
                                              : " stopped ")
                          << a->time() << "; ";
            trace << "\n";
        }
        return trace.str();
    };
    // The run with a device is the reference. Positions are compared as printed, to the stream's
    // default six significant digits.
    const std::string withDevice = run(Device::Null);
    EXPECT_EQ(run(Device::None), withDevice);
    EXPECT_EQ(run(Device::Broken), withDevice);
}

TEST(AudioSourceClipField, IsCheckedWithTheFileAndResolvedWhenTheObjectIsMade) {
    content_tests::ProjectFolder project;
    project.write("sounds/S.json", R"({ "sounds": { "a": { "sampleRate": 8000, "length": 0.1 } } })");
    // The argument is pasted into the scene as raw JSON, so a string value has to bring its own
    // quotes, while null and 5 go in bare.
    const auto scene = [&](const std::string& clip) {
        project.write("scenes/S.json", R"({ "objects": [ { "name": "A", "components": [
            { "type": "AudioSource", "playOnAwake": false, "clip": )" +
                                           clip + " } ] } ] }");
    };
    auto options = audio_test::fixtureContent();
    options.content = project.root();
    testing_support::Scenario s(options);

    scene(R"("S/a")");
    ASSERT_TRUE(s.load("S"));
    ASSERT_NE(s.component<AudioSource>("A")->clip, nullptr);
    EXPECT_EQ(s.component<AudioSource>("A")->clip->name(), "S/a");

    const struct {
        const char* value;
        const char* error;  ///< nullptr: the scene loads (with no clip for null)
    } cases[] = {{"null", nullptr},
                 {R"("S/b")", "no sound clip named 'S/b'"},
                 {"5", "expected a string, found the number 5"},
                 {R"("")", "a clip name cannot be empty"}};
    for (const auto& c : cases) {
        LogCapture log;
        scene(c.value);
        // The scene file was rewritten under the same name, so cached content has to go before the
        // load, or the previous case's scene could be used again.
        s.engine().content().clearCache();
        ContentErrors errors;
        const bool loaded = s.engine().loadSceneNow("S", &errors);
        EXPECT_EQ(loaded, c.error == nullptr) << c.value;
        if (!loaded) {
            // Fatal, because the lines below index errors[0]. The place is a path into the scene's
            // JSON that leads to the clip field itself.
            ASSERT_EQ(errors.size(), 1u) << toString(errors);
            EXPECT_EQ(errors[0].place, "/objects/0/components/0/clip");
            EXPECT_NE(errors[0].message.find(c.error), std::string::npos) << errors[0].message;
            continue;
        }
        // Reached by the null case alone: the object and its source exist, but without a clip.
        EXPECT_EQ(s.component<AudioSource>("A")->clip, nullptr) << c.value;
    }
}
