#pragma once
// Frame time as the game reads it: the frame time scaled by the time scale, the unscaled frame
// time, game time since start, the time scale itself and the frame count. The world advances it
// once at the start of every frame; tests and headless runs use a fixed frame time.

#include <cstdint>

namespace host {

class GameTime {
public:
    /// Frame time in seconds, multiplied by the time scale.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Game time in seconds since the start: the sum of the scaled frame times.
    float time() const { return static_cast<float>(time_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float timeScale() const { return timeScale_; }
    /// The pause uses 0.0001, not 0, so timers creep while paused. Negative values read as 0.
    void SetTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    /// Frames begun so far (the first frame is frame 1).
    int64_t frameCount() const { return frameCount_; }

    /// Starts a new frame that lasts `unscaledSeconds` of real time. Called by the world only.
    void BeginFrame(float unscaledSeconds) {
        unscaledDeltaTime_ = unscaledSeconds;
        deltaTime_ = unscaledSeconds * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledSeconds;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;  // summed in double so long runs keep their precision
    double unscaledTime_ = 0.0;
    float timeScale_ = 1.0f;
    int64_t frameCount_ = 0;
};

}  // namespace host
