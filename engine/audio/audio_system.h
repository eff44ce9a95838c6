#pragma once
// Sound output through OpenAL Soft. Keeps one OpenAL source for each AudioSource that is playing
// or paused, and makes it follow that source's clock, clip, volume, pitch and loop flag.
//
// Hooks: input (the start of the frame) moves every source's clock on by the frame's real delta;
// render (after all of the frame's game code, animation events included) brings the OpenAL
// sources in line with what the frame did. The place among the other systems does not matter.
//
// When no device opens, or none is wanted (headless runs), the system runs silent: the clocks,
// and so everything game code can see, behave exactly as with a device.
//
// While the application is paused (in the background) the device's output is paused and the
// clocks stand still, so a sound goes on where it was when the game comes back.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/system.h"

namespace engine {

class AudioSource;

class AudioSystem final : public System {
public:
    struct Options {
        bool openDevice = true;  ///< false: run silent without trying any device (headless runs).
        std::string deviceName;  ///< An OpenAL device name; empty: the default device.
        /// Pause the whole device while the app is paused, when OpenAL offers that
        /// (ALC_SOFT_pause_device); false, or without it: pause each playing source.
        bool pauseDevice = true;
    };

    /// Opens the device (unless options.openDevice is false); a failure is logged in one line.
    explicit AudioSystem(Options options);
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Whether a device and context are open.
    bool hasDevice() const;
    /// Whether output is paused because the app is.
    bool outputPaused() const { return appPaused_; }
    /// The OpenAL source name that plays `source`, or 0 (not playing, or no device).
    unsigned alSourceOf(const AudioSource& source) const;
    /// OpenAL sources in use and clips uploaded to OpenAL buffers.
    std::size_t voiceCount() const;
    std::size_t bufferCount() const;

    void input(Engine& engine) override;
    void render(Engine& engine) override;
    /// Frees the buffers of clips that no source plays any more.
    void sceneLoaded(Engine& engine) override;
    void applicationPaused(Engine& engine, bool paused) override;

private:
    struct Impl;
    /// Hands back the OpenAL sources of what stopped, was switched off or destroyed.
    void sweep(Engine& engine);
    void follow(Engine& engine);

    std::unique_ptr<Impl> impl_;
    Options options_;
    bool appPaused_ = false;
};

}  // namespace engine
