// The OpenAL side: the device (or its absence), and OpenAL sources that follow the AudioSources.
// Runs on OpenAL Soft's null output, which mixes like a sound card but plays nothing.

#include <gtest/gtest.h>

#include <AL/al.h>

#include <string>

#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "tests/engine/audio/audio_rig.h"
#include "tests/support/log_capture.h"

using namespace engine;
using audio_test::Device;
using audio_test::Rig;
using testing_support::LogCapture;

namespace {

// OpenAL answers for the context that is current, so the source must belong to it. The state
// starts at 0, which is none of the AL_ states, so a failed query cannot pass for playing or
// paused.
ALint stateOf(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Runs the system on the null output, where sources, buffers and offsets can be read back through
// the OpenAL calls. Changes made on an AudioSource reach OpenAL during a step or a render(), so
// the tests run one of them before they query.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.loaded);
        ASSERT_TRUE(rig.system->hasDevice()) << "OpenAL Soft's null device should always open";
    }
    Rig rig{Device::Null};
    AudioSystem& system = *rig.system;
    AudioSource& longOne = rig.source("Long");
};

}  // namespace

// The capture is created before the rig, so messages from opening the device are counted. One
// match for "audio:" and one for the full line together mean that nothing else was logged under
// that prefix.
TEST(AudioSystemDevice, WithoutADeviceItSaysSoInOneLine) {
    const struct {
        Device device;
        const char* line;  ///< nullptr: nothing about the device is logged
    } cases[] = {{Device::Null, nullptr},
                 {Device::None, "audio: running without a sound device"},
                 {Device::Broken, "audio: no sound device could be opened ('no such sound device')"}};
    for (const auto& c : cases) {
        LogCapture log;
        Rig rig(c.device);
        // Several frames, so that a message repeated per frame would push the count above one.
        rig.s.step(3);
        EXPECT_EQ(rig.system->hasDevice(), c.device == Device::Null);
        EXPECT_EQ(log.count("audio:"), c.line ? 1 : 0) << log.all();
        if (c.line) {
            EXPECT_EQ(log.count(c.line), 1) << log.all();
        }
        // The music plays on awake and would have an OpenAL source by now; without a device
        // alSourceOf gives 0.
        EXPECT_EQ(rig.system->alSourceOf(rig.source("Music")) != 0, c.device == Device::Null);
    }
}

// Follows one OpenAL source through its life. The name in src stays the same through changes of
// volume and pitch, pause, seek and resume, and is released after stop().
TEST_F(AudioSystemTest, TheOpenALSourceFollowsVolumePitchLoopAndPosition) {
    longOne.volume = 0.25f;
    longOne.pitch = 1.5f;
    longOne.loop = true;
    longOne.play();
    rig.s.step();
    const ALuint src = system.alSourceOf(longOne);
    ASSERT_NE(src, 0u);
    EXPECT_EQ(stateOf(src), AL_PLAYING);
    ALfloat gain = 0, pitch = 0;
    ALint looping = 0, buffer = 0;
    alGetSourcef(src, AL_GAIN, &gain);
    alGetSourcef(src, AL_PITCH, &pitch);
    alGetSourcei(src, AL_LOOPING, &looping);
    alGetSourcei(src, AL_BUFFER, &buffer);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    EXPECT_FLOAT_EQ(pitch, 1.5f);
    EXPECT_EQ(looping, AL_TRUE);
    EXPECT_NE(buffer, 0);

    // Values out of range arrive in OpenAL clamped: gain 3 becomes 1, and pitch 0 becomes
    // kMinPitch.
    longOne.volume = 3.0f;
    longOne.pitch = 0.0f;
    rig.s.step();
    alGetSourcef(src, AL_GAIN, &gain);
    alGetSourcef(src, AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(gain, 1.0f);
    EXPECT_FLOAT_EQ(pitch, AudioSource::kMinPitch);

    longOne.pause();
    rig.s.step();
    EXPECT_EQ(stateOf(src), AL_PAUSED);
    longOne.setTime(5.0f);
    rig.s.step();
    ALfloat offset = 0;
    alGetSourcef(src, AL_SEC_OFFSET, &offset);
    EXPECT_NEAR(offset, 5.0f, 1e-3) << "a paused source seeks and holds there";
    longOne.unPause();
    rig.s.step();
    EXPECT_EQ(stateOf(src), AL_PLAYING);
    {
        // Game code sets the clock to the very end; OpenAL hears of it before the next frame ends the clip.
        LogCapture log;
        // 60 is clamped to the clip's twenty seconds. render() is called on its own because a full
        // step would also advance the clock and move it off the end. OpenAL reports an error for
        // an offset outside the buffer, so the position handed over may differ from the clock by
        // up to 1 ms but must raise none.
        longOne.setTime(60.0f);
        ASSERT_FLOAT_EQ(longOne.time(), static_cast<float>(longOne.clip->length()));
        system.render(rig.s.engine());
        alGetSourcef(src, AL_SEC_OFFSET, &offset);
        EXPECT_NEAR(offset, longOne.time(), 0.001f);
        EXPECT_EQ(log.count("OpenAL error"), 0) << log.all();
    }

    longOne.stop();
    rig.s.step();
    EXPECT_EQ(system.alSourceOf(longOne), 0u);
    EXPECT_FALSE(alIsSource(src)) << "a stopped source frees its OpenAL source";
}

// An OpenAL source is released for three different reasons here: its clip ended, its object was
// destroyed, its object was switched off. The names are noted while the sources play, because
// alSourceOf gives 0 afterwards.
TEST_F(AudioSystemTest, OpenALSourcesAreFreedWhenTheyEndOrTheirObjectsGo) {
    AudioSource& blip = rig.source("Blip");
    blip.play();
    longOne.play();
    rig.s.step();
    EXPECT_EQ(system.voiceCount(), 3u) << "the music, the blip and the long one";
    const ALuint blipSource = system.alSourceOf(blip), longSource = system.alSourceOf(longOne);
    const ALuint musicSource = system.alSourceOf(rig.source("Music"));
    // With the frame before, 31 frames have passed, one more than the 30 that half a second takes.
    rig.s.step(30);
    EXPECT_EQ(system.alSourceOf(blip), 0u) << "the blip has ended";
    EXPECT_FALSE(alIsSource(blipSource));
    rig.s.engine().destroy(longOne.gameObject());
    rig.s.step(2);  // gone at the end of the frame; its OpenAL source is freed in the next
    EXPECT_EQ(system.voiceCount(), 1u);
    EXPECT_FALSE(alIsSource(longSource));
    rig.source("Music").gameObject().setActive(false);
    rig.s.step();
    EXPECT_EQ(system.voiceCount(), 0u);
    EXPECT_FALSE(alIsSource(musicSource));
}

// Three different clips playing hold three buffers. After the load just the music plays, so two
// buffers must go. The music is looked up again because the objects of the old scene were
// replaced.
TEST_F(AudioSystemTest, ALoadedSceneFreesTheBuffersNoSourcePlays) {
    rig.source("Blip").play();
    longOne.play();
    rig.s.step();
    EXPECT_EQ(system.bufferCount(), 3u);
    ASSERT_TRUE(rig.s.load("Sources"));  // the new scene's music plays on awake; nothing else
    rig.s.step();
    EXPECT_EQ(system.bufferCount(), 1u);
    EXPECT_NE(system.alSourceOf(rig.source("Music")), 0u);
}

TEST(AudioSystemPause, AnAppPausePausesTheOutputAndResumesIt) {
    // Both ways to silence the output are tried: pausing the whole device, or each source by
    // itself.
    for (bool wholeDevice : {true, false}) {
        auto options = audio_test::optionsFor(Device::Null);
        options.pauseDevice = wholeDevice;
        Rig rig(options);
        ASSERT_TRUE(rig.system->hasDevice());
        AudioSource& music = rig.source("Music");
        rig.s.step();
        const ALuint src = rig.system->alSourceOf(music);
        ASSERT_NE(src, 0u);
        rig.s.engine().setApplicationPaused(true);
        rig.s.step(5);
        EXPECT_TRUE(rig.system->outputPaused());
        // The whole device stops mixing and its sources keep their state; else each source pauses.
        EXPECT_EQ(stateOf(src), wholeDevice ? AL_PLAYING : AL_PAUSED) << "whole device: " << wholeDevice;
        // Resuming takes effect inside this call; the checks below run without a step in between.
        rig.s.engine().setApplicationPaused(false);
        EXPECT_FALSE(rig.system->outputPaused());
        EXPECT_EQ(stateOf(src), AL_PLAYING) << "whole device: " << wholeDevice;
    }
}

TEST(AudioSystemEngines, TwoEnginesPlayOnTheirOwnDevices) {
    Rig a(Device::Null), b(Device::Null);
    a.s.step();
    b.s.step();
    a.source("Music").stop();
    a.s.step();
    EXPECT_EQ(a.system->voiceCount(), 0u);
    EXPECT_EQ(b.system->voiceCount(), 1u);
    // Source names have a meaning just within their own context, and stateOf asks the current one,
    // so b is the last engine to step before the query.
    b.s.step();
    EXPECT_EQ(stateOf(b.system->alSourceOf(b.source("Music"))), AL_PLAYING);
}
