/*
 * Keeps named levels in decibels and turns a level into a linear gain; setting or reading a name
 * that was not exposed returns false and changes nothing.
 */
#include "host/AudioMixer.h"

#include <algorithm>
#include <cmath>


namespace host {

bool AudioMixer::SetFloat(std::string_view name, float dB) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    it->second = dB;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& out) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    out = it->second;
    return true;
}

void AudioMixer::Expose(std::string_view name, float dB) { params_[std::string(name)] = dB; }

float AudioMixer::DecibelsToGain(float dB) {
    // Written as a negation so that NaN also gives silence; the cap at 20 dB below limits the gain
    // to 10.
    if (!(dB > -80.0f)) return 0.0f;
    return std::pow(10.0f, std::min(dB, 20.0f) / 20.0f);
}

}  // namespace host
