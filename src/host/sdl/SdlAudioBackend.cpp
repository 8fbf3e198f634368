#include "host/sdl/SdlAudioBackend.h"

#include <algorithm>

namespace host {

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        description_ = std::string("No sound device (") + SDL_GetError() + "); playing silently";
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        description_ = std::string("No sound device (") + SDL_GetError() + "); playing silently";
        return;
    }
    rate_ = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    description_ = std::string("Sound device opened: ") + (driver ? driver : "default") + ", " +
                   std::to_string(rate_) + " Hz";
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudioBackend::Submit(const AudioSystem& audio) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    mix_.Capture(audio);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int len) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = len / static_cast<int>(sizeof(float));
    std::fill(out, out + frames, 0.0f);
    b->mix_.Mix(out, frames, b->rate_);
    for (int f = 0; f < frames; ++f) out[f] = std::clamp(out[f], -1.0f, 1.0f);
}

}  // namespace host
