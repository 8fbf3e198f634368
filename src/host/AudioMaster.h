#pragma once
// The last stage of the mix, after the mixdown and before samples leave for the device or the
// file: a DC blocker (a one-pole high-pass, so no offset is left however the voices lean) and a
// look-ahead peak limiter that holds every sample at or under its ceiling (−1 dBFS), so nothing
// reaches full scale however many voices add up. Below the ceiling the limiter passes the mix
// unchanged but delayed by its look-ahead; above it the gain comes down smoothly before the peak
// arrives and recovers over the release.
//
// Frames are interleaved stereo. Sized for its rate once; Process allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class AudioMaster {
public:
    static constexpr int kChannels = 2;
    /// The highest sample that leaves the stage: −1 dBFS.
    static constexpr float kCeiling = 0.891251f;
    static constexpr float kLookAheadSeconds = 0.005f;
    static constexpr float kReleaseSeconds = 0.12f;
    /// The DC blocker's corner.
    static constexpr float kHighPassHz = 8.0f;

    explicit AudioMaster(int rate);

    /// Processes `frames` interleaved stereo frames of `io` in place.
    void Process(float* io, int frames);
    /// Frames a sample is held back (the look-ahead).
    int latency() const { return lookAhead_; }
    /// The limiter's gain on the frame that last left (1 when it did not act).
    float gain() const { return static_cast<float>(gain_); }

private:
    int lookAhead_;
    double dcCoeff_;
    double dcIn_[kChannels] = {};
    double dcOut_[kChannels] = {};
    double releaseCoeff_;

    // The delay line of the look-ahead, frames in a ring.
    std::vector<float> delay_;
    int delayAt_ = 0;
    // The gain each frame needs, with a running minimum over the look-ahead window (a queue of
    // candidates in a ring: indices into `need_`, their needs rising from front to back).
    std::vector<double> need_;
    std::vector<int64_t> minQueue_;
    int queueFront_ = 0, queueCount_ = 0;
    int64_t frame_ = 0;
    // The held minimum after the release, averaged over the look-ahead (a ring and its sum).
    double held_ = 1.0;
    std::vector<double> smooth_;
    int smoothAt_ = 0;
    double smoothSum_ = 0.0;
    double gain_ = 1.0;

    double NeedAt(int64_t frame) const { return need_[static_cast<std::size_t>(frame % (lookAhead_ + 1))]; }
    int64_t Back() const { return minQueue_[static_cast<std::size_t>((queueFront_ + queueCount_ - 1) % (lookAhead_ + 1))]; }
};

}  // namespace host
