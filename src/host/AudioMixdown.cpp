/*
 * Turns the playing audio sources into stereo samples in two steps. Capture takes a snapshot of
 * voices with their gains, clip positions and fades; Mix renders that snapshot and moves its
 * positions and fades on, so successive Mix calls continue the sound. The snapshot before is kept
 * only so that a fade survives the next Capture. Mix adds to the output buffer and does not clear
 * it.
 */
#include "host/AudioMixdown.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/AudioClip.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"

namespace host {

void AudioMixdown::PanGains(float pan, float& left, float& right) {
    const double p = std::clamp(std::isfinite(pan) ? static_cast<double>(pan) : 0.0, -1.0, 1.0);
    // Maps the pan to a quarter circle, which keeps the summed power constant: centre gives 1 and
    // 1, full left gives about 1.414 and 0.
    const double angle = (p + 1.0) * std::numbers::pi / 4.0;
    left = static_cast<float>(std::numbers::sqrt2 * std::cos(angle));
    right = static_cast<float>(std::numbers::sqrt2 * std::sin(angle));
}

const AudioMixdown::Voice* AudioMixdown::Previous(const void* source, int part, const AudioClip* clip) const {
    for (int i = 0; i < previousCount_; ++i) {
        const Voice& v = previous_[static_cast<size_t>(i)];
        if (v.source == source && v.part == part && v.clip == clip) return &v;
    }
    return nullptr;
}

void AudioMixdown::Capture(const AudioSystem& audio) {
    float masterDb = 0.0f;
    if (*master_) audio.mixer().GetFloat(master_, masterDb);
    const float master = AudioMixer::DecibelsToGain(masterDb);
    // Must happen before `voiceCount_` is reset and the slots are overwritten, or Previous would
    // have nothing to match.
    previous_ = voices_;
    previousCount_ = voiceCount_;
    voiceCount_ = 0;
    const void* owner = nullptr;
    int part = 0;
    // `owner` and `part` are captured by reference, so the loop below sets them before each call.
    // When the voice table is full, later sounds are dropped.
    auto add = [&](const AudioClip* clip, float time, float pitch, float gain, float left, float right, bool loop) -> Voice* {
        if (!clip || clip->samples.empty() || gain <= 0.0f || voiceCount_ >= static_cast<int>(voices_.size()))
            return nullptr;
        const int ch = std::max(1, clip->channels);
        const double position = static_cast<double>(time) * clip->sampleRate;
        if (position * ch >= static_cast<double>(clip->samples.size())) return nullptr;
        Voice& v = voices_[static_cast<size_t>(voiceCount_++)];
        v.source = owner;
        v.part = part;
        v.clip = clip;
        v.position = position;
        // In clip frames per second of output; Mix divides by the output rate. A negative pitch
        // counts as zero and holds the position still.
        v.step = static_cast<double>(std::max(pitch, 0.0f)) * clip->sampleRate;
        v.left = gain * left;
        v.right = gain * right;
        v.fade = 1.0f;
        v.fadeRate = 0.0;
        v.loop = loop;
        if (const Voice* was = Previous(owner, part, clip)) {
            // A fade-in goes on where the last mix left it.
            v.fade = was->fade;
            v.fadeRate = was->fadeRate;
        } else if (position >= kFadeInSeconds * clip->sampleRate) {
            // A voice new to the mix but already well into its clip would start with a jump in
            // level, so it rises from silence. One nearer its start keeps its attack.
            v.fade = 0.0f;
            v.fadeRate = 1.0 / kFadeInSeconds;
        }
        return &v;
    };
    for (const AudioSource* s : audio.sources().items()) {
        if (s->mute) continue;
        float groupDb = 0.0f;
        if (*s->mixerGroup) audio.mixer().GetFloat(s->mixerGroup, groupDb);
        const float gain = std::max(s->volume, 0.0f) * master * AudioMixer::DecibelsToGain(groupDb);
        float left = 1.0f, right = 1.0f;
        PanGains(s->Pan(), left, right);
        owner = s;
        // Part -1 is the main clip, -2 the fading tail, and 0 upwards the one-shots, so voices of
        // one source stay distinct in Previous.
        part = -1;
        if (s->isPlaying()) add(s->clip, s->time(), s->pitch, gain, left, right, s->loop);
        part = 0;
        for (const auto& shot : s->oneShots()) {
            add(shot.clip, shot.time, s->pitch, gain * shot.volumeScale, left, right, false);
            ++part;
        }
        part = -2;
        const AudioSource::Tail& tail = s->tail();
        if (tail.clip && s->fadeOut > 0.0f) {
            if (Voice* v = add(tail.clip, tail.time, s->pitch, gain, left, right, false)) {
                // The share left now, falling to nothing when the fade ends.
                v->fade = std::clamp(tail.left / s->fadeOut, 0.0f, 1.0f);
                // Replaces any fade set by `add`. With 0.05 s left of a 0.2 s fade, the share is
                // 0.25 and falls by 5 per second, reaching zero on time.
                v->fadeRate = -1.0 / s->fadeOut;
            }
        }
    }
}

void AudioMixdown::Mix(float* out, int frames, int rate) {
    if (rate <= 0) return;
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = voices_[static_cast<size_t>(i)];
        const auto& data = v.clip->samples;
        const int ch = std::max(1, v.clip->channels);
        // Whole frames only: 7 samples in 2 channels count as 3 frames.
        const double count = static_cast<double>(data.size() / static_cast<size_t>(ch));
        const double step = v.step / rate;
        const double fadeStep = v.fadeRate / rate;
        double fade = v.fade;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= count) {
                if (!v.loop || count <= 0) break;
                // Keeps the overshoot so a loop stays in time: position 100.5 in 100 frames
                // becomes 0.5.
                v.position = std::fmod(v.position, count);
            }
            // A fade-in also starts at zero, so only one that is not rising ends the voice.
            if (fade <= 0.0 && fadeStep <= 0.0) break;
            // Linear interpolation between neighbouring frames (first channel of each).
            const auto a = static_cast<size_t>(v.position);
            // The last frame blends into the first when looping, otherwise into itself, so nothing
            // is read past the end.
            const size_t b = a + 1 < static_cast<size_t>(count) ? a + 1 : (v.loop ? 0 : a);
            const float t = static_cast<float>(v.position - static_cast<double>(a));
            const float sa = static_cast<float>(data[a * static_cast<size_t>(ch)]);
            const float sb = static_cast<float>(data[b * static_cast<size_t>(ch)]);
            const float sample = static_cast<float>(fade) * (sa + (sb - sa) * t) / 32768.0f;
            out[2 * f] += v.left * sample;
            out[2 * f + 1] += v.right * sample;
            v.position += step;
            if (fadeStep != 0.0) fade = std::min(fade + fadeStep, 1.0);
        }
        v.fade = static_cast<float>(std::max(fade, 0.0));
        // Clears the rate once full level is reached, so a finished fade-in is not carried into
        // the next Capture.
        if (v.fade >= 1.0f) v.fadeRate = 0.0;
    }
}

}  // namespace host
