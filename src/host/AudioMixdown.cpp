#include "host/AudioMixdown.h"

#include <algorithm>
#include <cmath>

#include "host/AudioClip.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"

namespace host {

void AudioMixdown::Capture(const AudioSystem& audio) {
    float masterDb = 0.0f;
    if (*master_) audio.mixer().GetFloat(master_, masterDb);
    const float master = AudioMixer::DecibelsToGain(masterDb);
    voiceCount_ = 0;
    auto add = [&](const AudioClip* clip, float time, float pitch, float gain, bool loop) {
        if (!clip || clip->samples.empty() || gain <= 0.0f || voiceCount_ >= static_cast<int>(voices_.size())) return;
        const int ch = std::max(1, clip->channels);
        Voice& v = voices_[static_cast<size_t>(voiceCount_++)];
        v.clip = clip;
        v.position = static_cast<double>(time) * clip->sampleRate;
        v.step = static_cast<double>(std::max(pitch, 0.0f)) * clip->sampleRate;
        v.gain = gain;
        v.loop = loop;
        if (v.position * ch >= static_cast<double>(clip->samples.size())) --voiceCount_;
    };
    for (const AudioSource* s : audio.sources().items()) {
        if (s->mute) continue;
        float groupDb = 0.0f;
        if (*s->mixerGroup) audio.mixer().GetFloat(s->mixerGroup, groupDb);
        const float gain = std::max(s->volume, 0.0f) * master * AudioMixer::DecibelsToGain(groupDb);
        if (s->isPlaying()) add(s->clip, s->time(), s->pitch, gain, s->loop);
        for (const auto& shot : s->oneShots()) add(shot.clip, shot.time, s->pitch, gain * shot.volumeScale, false);
    }
}

void AudioMixdown::Mix(float* out, int frames, int rate) {
    if (rate <= 0) return;
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = voices_[static_cast<size_t>(i)];
        const auto& data = v.clip->samples;
        const int ch = std::max(1, v.clip->channels);
        const double count = static_cast<double>(data.size() / static_cast<size_t>(ch));
        const double step = v.step / rate;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= count) {
                if (!v.loop || count <= 0) break;
                v.position = std::fmod(v.position, count);
            }
            // Linear interpolation between neighbouring frames (first channel of each).
            const auto a = static_cast<size_t>(v.position);
            const size_t b = a + 1 < static_cast<size_t>(count) ? a + 1 : (v.loop ? 0 : a);
            const float t = static_cast<float>(v.position - static_cast<double>(a));
            const float sa = static_cast<float>(data[a * static_cast<size_t>(ch)]);
            const float sb = static_cast<float>(data[b * static_cast<size_t>(ch)]);
            out[f] += v.gain * (sa + (sb - sa) * t) / 32768.0f;
            v.position += step;
        }
    }
}

}  // namespace host
