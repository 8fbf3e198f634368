#pragma once
// A mixer with named float parameters in decibels (−80 is silence, 0 is full volume).

#include <map>
#include <string>
#include <string_view>

namespace host {

class AudioMixer {
public:
    /// Sets a parameter; returns false (and changes nothing) for a name that is not exposed.
    bool SetFloat(std::string_view name, float dB);
    /// Reads a parameter into `out`; false for a name that is not exposed.
    bool GetFloat(std::string_view name, float& out) const;
    /// Makes a parameter exposed, starting at `dB`.
    void Expose(std::string_view name, float dB = 0.0f);

    /// The linear gain of a level in decibels: 10^(dB/20), and 0 at −80 or below.
    static float DecibelsToGain(float dB);

private:
    std::map<std::string, float, std::less<>> params_;
};

}  // namespace host
