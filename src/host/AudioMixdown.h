#pragma once
// Mixes the audio model's live voices into samples: every playing source's clip and its
// one-shots, at the source's position and pitch, scaled by the source's volume, its mixer group
// and the mixer's master level (decibels, −80 and below silent). The SDL2 device and the WAV
// writer of headless runs both mix through it, so what a file holds is what the speakers play.

#include <array>

namespace host {

class AudioSystem;
struct AudioClip;

class AudioMixdown {
public:
    /// The mixer parameter that scales everything ("" for none; an unexposed name counts as 0 dB).
    explicit AudioMixdown(const char* masterParameter = "master") : master_(masterParameter) {}

    /// Takes the voices from the sources' state after a frame's audio step. Allocates nothing.
    void Capture(const AudioSystem& audio);
    /// Adds `frames` mono samples at `rate` to `out` (not cleared, not limited) and moves the
    /// voices on by that much.
    void Mix(float* out, int frames, int rate);
    int voiceCount() const { return voiceCount_; }

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;  // in samples of the clip
        double step = 1.0;      // clip samples per second of output, times the pitch
        float gain = 1.0f;
        bool loop = false;
    };

    const char* master_;
    std::array<Voice, 64> voices_{};
    int voiceCount_ = 0;
};

}  // namespace host
