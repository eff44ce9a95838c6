#pragma once
// A headless engine on the audio fixture content (tests/fixtures/audio) with an AudioSystem, and
// the scene "Sources" loaded: "Music" (a four-second loop, plays on awake), "Blip" (half a second),
// "Long" (twenty seconds) and "Silent" (no clip).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/support/scenario.h"

namespace audio_test {

/// How the system gets (or does not get) its device.
enum class Device {
    Null,    ///< OpenAL Soft's silent "null" output: a real device and context.
    None,    ///< The system is told not to open any device.
    Broken,  ///< A device name that cannot open: the failure path of a real start.
};

inline const char* nameOf(Device d) { return d == Device::Null ? "Null" : d == Device::None ? "None" : "Broken"; }

inline engine::AudioSystem::Options optionsFor(Device d) {
    // Before the first OpenAL call of the process: CI machines have no sound card.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    engine::AudioSystem::Options o;
    o.openDevice = d != Device::None;
    if (d == Device::Broken) o.deviceName = "no such sound device";
    return o;
}

inline testing_support::Scenario::Options fixtureContent() {
    testing_support::Scenario::Options o;
    o.content = TEST_FIXTURES_DIR "/audio";
    o.gameComponents = false;
    return o;
}

struct Rig {
    explicit Rig(Device d) : Rig(optionsFor(d)) {}
    explicit Rig(engine::AudioSystem::Options options) : s(fixtureContent()) {
        system = static_cast<engine::AudioSystem*>(
            &s.engine().addSystem(std::make_unique<engine::AudioSystem>(std::move(options))));
        loaded = s.load("Sources");
    }

    engine::AudioSource& source(std::string_view object) const {
        auto* a = s.component<engine::AudioSource>(object);
        if (!a) throw std::runtime_error("no AudioSource on " + std::string(object));
        return *a;
    }

    testing_support::Scenario s;
    engine::AudioSystem* system = nullptr;
    bool loaded = false;
};

}  // namespace audio_test
