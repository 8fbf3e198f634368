#include "host/AudioMaster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

AudioMaster::AudioMaster(int rate) {
    const double r = std::max(rate, 1);
    lookAhead_ = std::max(1, static_cast<int>(std::lround(kLookAheadSeconds * r)));
    dcCoeff_ = std::exp(-2.0 * std::numbers::pi * kHighPassHz / r);
    releaseCoeff_ = std::exp(-1.0 / (kReleaseSeconds * r));
    delay_.assign(static_cast<size_t>(lookAhead_ * kChannels), 0.0f);
    // The minimum runs over the frame itself and the look-ahead before it.
    need_.assign(static_cast<size_t>(lookAhead_ + 1), 1.0);
    minQueue_.assign(static_cast<size_t>(lookAhead_ + 1), 0);
    smooth_.assign(static_cast<size_t>(lookAhead_), 1.0);
    smoothSum_ = lookAhead_;
}

void AudioMaster::Process(float* io, int frames) {
    const int window = lookAhead_ + 1;
    for (int f = 0; f < frames; ++f) {
        float* frame = io + static_cast<std::ptrdiff_t>(f) * kChannels;
        // DC blocker, then the frame's peak and the gain it needs.
        double peak = 0.0;
        float in[kChannels];
        for (int c = 0; c < kChannels; ++c) {
            const double x = std::isfinite(frame[c]) ? frame[c] : 0.0;
            double y = x - dcIn_[c] + dcCoeff_ * dcOut_[c];
            if (std::fabs(y) < 1e-15) y = 0.0;  // no denormals in long silences
            dcIn_[c] = x;
            dcOut_[c] = y;
            in[c] = static_cast<float>(y);
            peak = std::max(peak, std::fabs(y));
        }
        const double need = peak > kCeiling ? kCeiling / peak : 1.0;

        // Running minimum of the need over this frame and the look-ahead before it: a queue of
        // frames whose needs rise from front to back.
        need_[static_cast<size_t>(frame_ % window)] = need;
        while (queueCount_ > 0 && NeedAt(Back()) >= need) --queueCount_;
        minQueue_[static_cast<size_t>((queueFront_ + queueCount_) % window)] = frame_;
        ++queueCount_;
        while (minQueue_[static_cast<size_t>(queueFront_)] < frame_ - lookAhead_) {
            queueFront_ = (queueFront_ + 1) % window;
            --queueCount_;
        }
        const double minimum = NeedAt(minQueue_[static_cast<size_t>(queueFront_)]);

        // Falls at once, recovers over the release; never above the minimum.
        held_ = minimum < held_ ? minimum : minimum + (held_ - minimum) * releaseCoeff_;

        // Averaged over the look-ahead: the gain comes down over the frames before a peak.
        smoothSum_ += held_ - smooth_[static_cast<size_t>(smoothAt_)];
        smooth_[static_cast<size_t>(smoothAt_)] = held_;
        if (++smoothAt_ == lookAhead_) {
            smoothAt_ = 0;
            smoothSum_ = 0.0;  // summed afresh once per ring, so rounding never builds up
            for (double v : smooth_) smoothSum_ += v;
        }
        gain_ = std::min(1.0, smoothSum_ / lookAhead_);

        // The frame that entered a look-ahead ago leaves now, at the gain that covers it.
        float* delayed = delay_.data() + static_cast<std::ptrdiff_t>(delayAt_) * kChannels;
        for (int c = 0; c < kChannels; ++c) {
            const double out = static_cast<double>(delayed[c]) * gain_;
            frame[c] = static_cast<float>(std::clamp(out, -static_cast<double>(kCeiling), static_cast<double>(kCeiling)));
            delayed[c] = in[c];
        }
        delayAt_ = (delayAt_ + 1) % lookAhead_;
        ++frame_;
    }
}

}  // namespace host
