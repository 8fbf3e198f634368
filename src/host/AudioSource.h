#pragma once
// A sound source on a scene object: a clip, pitch, volume and looping; play from the start, stop,
// play a clip once over whatever is playing, and a playback position that advances while playing.
// The audio system advances every live source once per frame by the real frame time × pitch.
// A source sits somewhere between the speakers (`panStereo`, or its object's place across the
// view), and with `fadeOut` a clip that Stop or Play cuts off fades out under what comes next
// instead of stopping dead (songs change without a gap or a click).

#include <array>
#include <string>
#include <string_view>

#include "host/AudioClip.h"
#include "host/Component.h"

namespace host {

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioClip* clip = nullptr;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    /// Plays the clip from the start when the source becomes active and enabled.
    bool playOnAwake = false;
    /// The mixer parameter that scales this source ("" for none).
    const char* mixerGroup = "";
    /// When set, the clip plays from the start each time an animator on the same object fires
    /// this trigger (the knock of a hit).
    std::string playOnTrigger;
    /// Between the speakers: −1 left, 0 both, 1 right (unless `panByPosition`).
    float panStereo = 0.0f;
    /// The pan follows the object: from the view's left edge to its right edge (see PanFor).
    bool panByPosition = false;
    /// Seconds over which a clip cut off by Stop, Play or Pause fades out (0: it stops at once).
    float fadeOut = 0.0f;

    /// How far a source at the view's edge sits toward its speaker.
    static constexpr float kPositionPanWidth = 0.7f;
    /// The pan of this source now, in [−1, 1].
    float Pan() const;

    /// Plays `clip` from the start.
    void Play();
    void Stop();
    /// Holds playback where it is (with `fadeOut`, what sounded fades out).
    void Pause();
    void UnPause() { paused_ = false; }
    /// Plays `once` a single time over whatever this source plays, without stopping it.
    void PlayOneShot(AudioClip* once, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_ && !paused_; }
    /// Playback position of the clip in seconds.
    float time() const { return time_; }
    void SetTime(float seconds);
    /// One-shots still sounding.
    int oneShotsPlaying() const;
    /// How many times Play started the clip (tests read it).
    int playCount() const { return playCount_; }

    struct OneShot {
        AudioClip* clip = nullptr;
        float time = 0.0f;
        float volumeScale = 1.0f;
    };
    const std::array<OneShot, 8>& oneShots() const { return oneShots_; }
    /// The clip that Stop or Play cut off while it fades out: where it is and how much of the
    /// fade is left (0 when nothing fades).
    struct Tail {
        AudioClip* clip = nullptr;
        float time = 0.0f;
        float left = 0.0f;  // seconds
    };
    const Tail& tail() const { return tail_; }

    /// Moves playback on by `seconds` of real time. Called by the audio system.
    void Advance(float seconds);
    /// Called by an animator on the same object when it fires `name`.
    void OnTrigger(std::string_view name) {
        if (!playOnTrigger.empty() && name == playOnTrigger) Play();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CutOff();

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    int playCount_ = 0;
    std::array<OneShot, 8> oneShots_{};
    Tail tail_{};
};

}  // namespace host
