#pragma once
// The game clock. The engine advances it once per frame; sequences and delayed calls read it,
// never the wall clock, so a headless run with a fixed delta is exact and reproducible.

#include <cstdint>

namespace engine {

class Time {
public:
    /// Longest real delta a single frame may account for, in seconds; longer stalls are cut to it.
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

    /// Scaled seconds since the previous frame: min(real delta, kMaximumDelta) x time scale.
    float deltaTime() const { return deltaTime_; }
    /// Real seconds since the previous frame, unaffected by the time scale.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the clock started (double, so long sessions keep frame precision).
    double time() const { return time_; }
    /// Real seconds since the clock started.
    double unscaledTime() const { return unscaledTime_; }
    /// Frames begun since the clock started; the first frame is 1.
    std::uint64_t frameCount() const { return frameCount_; }

    /// The global time scale: 1 normal, 0 frozen (scaled waits and physics stop; real waits go on).
    float timeScale() const { return timeScale_; }
    /// Negative scales are treated as 0. Takes effect from the next frame's delta.
    void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

    /// Seconds of scaled time per physics step. Usually 1/50.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0f ? seconds : fixedDeltaTime_; }

    /// Frames per second the desktop loop aims for; 0 or below means as fast as possible.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// Whether presenting a frame waits for the display's vertical sync.
    bool vSync() const { return vSync_; }
    void setVSync(bool on) { vSync_ = on; }

    /// Starts a new frame that covers `realDelta` seconds of wall time. Called by the engine only.
    void beginFrame(float realDelta) {
        if (!(realDelta >= 0.0f)) realDelta = 0.0f;  // also NaN: one bad reading must not poison the clock
        unscaledDeltaTime_ = realDelta;
        deltaTime_ = (realDelta < kMaximumDelta ? realDelta : kMaximumDelta) * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += realDelta;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 1.0f / 50.0f;
    int targetFrameRate_ = 60;
    bool vSync_ = true;
};

}  // namespace engine
