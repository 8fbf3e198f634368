#include "host/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace host {

void FramePacer::SetRate(double framesPerSecond) {
    const double rate = framesPerSecond > 0.0 && std::isfinite(framesPerSecond) ? framesPerSecond : 0.0;
    if (rate == rate_) return;
    rate_ = rate;
    period_ = rate > 0.0 ? 1.0 / rate : 0.0;
    started_ = false;
}

void FramePacer::SetDisplayPaces(bool paces) {
    if (paces == displayPaces_) return;
    displayPaces_ = paces;
    started_ = false;
}

double FramePacer::NextFrame(double now) {
    if (period_ <= 0.0 || displayPaces_) {
        started_ = false;
        return now;
    }
    if (!started_) {
        // The grid starts at the first frame it paces.
        started_ = true;
        next_ = now;
    }
    next_ += period_;
    // More than a whole frame behind: begin again from now instead of running the missed frames
    // back to back.
    if (next_ < now - period_) next_ = now;
    return std::max(next_, now);
}

float FrameRateSetting::Next(float stored) {
    if (!(stored > 0.0f)) {
        // The display's rate steps to the first number, no limit wraps round to the display's.
        return stored < 0.0f ? kChoices.front() : kChoices[1];
    }
    for (float choice : kChoices)
        if (choice > stored) return choice;
    return kUnlimited;
}

double FrameRateSetting::FramesPerSecond(float stored, int refreshHz) {
    if (stored < 0.0f) return 0.0;
    if (!(stored > 0.0f)) return refreshHz > 0 ? static_cast<double>(refreshHz) : 60.0;
    return std::clamp(static_cast<double>(stored), kMinRate, kMaxRate);
}

}  // namespace host
