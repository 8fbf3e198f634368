#include "host/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/AudioSource.h"
#include "host/AudioSystem.h"

namespace host {

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ != 0) {
        rate_ = have.freq;
        SDL_PauseAudioDevice(device_, 0);
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudioBackend::Submit(const AudioSystem& audio) {
    if (device_ == 0) return;
    float masterDb = 0.0f;
    if (*master_) audio.mixer().GetFloat(master_, masterDb);
    const float master = AudioMixer::DecibelsToGain(masterDb);
    SDL_LockAudioDevice(device_);
    voiceCount_ = 0;
    auto add = [&](const AudioClip* clip, float time, float pitch, float gain, bool loop) {
        if (!clip || clip->samples.empty() || voiceCount_ >= static_cast<int>(voices_.size())) return;
        Voice& v = voices_[voiceCount_++];
        v.clip = clip;
        v.position = static_cast<double>(time) * clip->sampleRate * clip->channels;
        v.step = pitch * static_cast<float>(clip->sampleRate) / static_cast<float>(rate_);
        v.gain = gain;
        v.loop = loop;
    };
    for (const AudioSource* s : audio.sources().items()) {
        if (s->mute) continue;
        float groupDb = 0.0f;
        if (*s->mixerGroup) audio.mixer().GetFloat(s->mixerGroup, groupDb);
        const float gain = s->volume * master * AudioMixer::DecibelsToGain(groupDb);
        if (s->isPlaying()) add(s->clip, s->time(), s->pitch, gain, s->loop);
        for (const auto& shot : s->oneShots()) add(shot.clip, shot.time, s->pitch, gain * shot.volumeScale, false);
    }
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int len) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = len / static_cast<int>(sizeof(float));
    std::fill(out, out + frames, 0.0f);
    b->Mix(out, frames);
}

void SdlAudioBackend::Mix(float* out, int frames) {
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = voices_[i];
        const auto& data = v.clip->samples;
        const double size = static_cast<double>(data.size());
        const int ch = std::max(1, v.clip->channels);
        for (int f = 0; f < frames; ++f) {
            if (v.position >= size) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, size);
            }
            const auto idx = static_cast<size_t>(v.position) / static_cast<size_t>(ch) * static_cast<size_t>(ch);
            out[f] += v.gain * static_cast<float>(data[idx]) / 32768.0f;
            v.position += static_cast<double>(v.step) * ch;
        }
    }
    for (int f = 0; f < frames; ++f) out[f] = std::clamp(out[f], -1.0f, 1.0f);
}

}  // namespace host
