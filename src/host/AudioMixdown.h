#pragma once
// Mixes the audio model's live voices into stereo samples: every playing source's clip, its
// one-shots and the clip it is fading out, at the source's position and pitch, scaled by the
// source's volume, its mixer group and the mixer's master level (decibels, −80 and below silent),
// and placed between the speakers by the source's pan (constant power: a centred voice sounds in
// both at its own level). A voice that starts part-way into its clip (unpaused, skipped to, or
// its samples arrived late) fades in over a few milliseconds instead of starting with a click. The SDL2 device and the WAV writer of headless runs both mix through
// it and then through the master stage (AudioMaster.h), so what a file holds is what the speakers
// play.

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
    /// Adds `frames` interleaved stereo frames at `rate` to `out` (not cleared, not limited) and
    /// moves the voices on by that much.
    void Mix(float* out, int frames, int rate);
    static constexpr int kChannels = 2;
    /// The left and right gains of a pan in [−1, 1]: √2·cos and √2·sin of a quarter turn.
    static void PanGains(float pan, float& left, float& right);
    int voiceCount() const { return voiceCount_; }

private:
    /// Seconds of the fade-in of a voice that starts part-way into its clip.
    static constexpr double kFadeInSeconds = 0.008;

    struct Voice {
        const void* source = nullptr;  // what the voice belongs to, and which of its sounds it is:
        int part = 0;                  // −1 the clip, −2 the fading tail, 0... a one-shot's slot
        const AudioClip* clip = nullptr;
        double position = 0.0;  // in samples of the clip
        double step = 1.0;      // clip samples per second of output, times the pitch
        float left = 1.0f, right = 1.0f;
        float fade = 1.0f;      // the voice's share of its gain while it fades
        double fadeRate = 0.0;  // what the share gains per second of output (< 0: fading out)
        bool loop = false;
    };
    /// The voice of the last capture with the same source, part and clip, or null.
    const Voice* Previous(const void* source, int part, const AudioClip* clip) const;

    const char* master_;
    std::array<Voice, 64> voices_{};
    int voiceCount_ = 0;
    std::array<Voice, 64> previous_{};
    int previousCount_ = 0;
};

}  // namespace host
