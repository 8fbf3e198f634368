/*
 * Opens an SDL audio device once and then feeds it from two sides: Submit copies the model's state
 * into the mix on the caller's thread, and SDL's audio thread pulls samples through Callback. The
 * mix is shared under the device lock. If opening fails, device_ stays 0 and Submit does nothing.
 */
#include "host/sdl/SdlAudioBackend.h"

#include <algorithm>

namespace host {

namespace {

std::string NoDevice(const char* driver) {
    // Read first, before another SDL call can replace the message.
    std::string why = SDL_GetError();
    if (driver && *driver) why = std::string("driver ") + driver + ": " + why;
    return "No sound device (" + why + "); playing silently";
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
    // The name a sound server shows for the game, unless the environment names it already.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Starlane", SDL_HINT_DEFAULT);
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        description_ = NoDevice(asked);
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixdown::kChannels;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to the device's format and channels; the mix keeps its own.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    const char* driver = SDL_GetCurrentAudioDriver();
    if (device_ == 0) {
        description_ = NoDevice(driver ? driver : asked);
        return;
    }
    rate_ = have.freq;
    // Must exist before the device is unpaused below, since Callback uses it unchecked. SDL opens
    // devices paused.
    master_ = std::make_unique<AudioMaster>(rate_);
    std::string device = "default";
    char* name = nullptr;
    SDL_AudioSpec spec{};
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0 && name) {
        device = std::string("default (") + name + ")";
        SDL_free(name);
    }
    description_ = std::string("Sound device opened: driver ") + (driver ? driver : "unknown") + ", device " +
                   device + ", " + std::to_string(rate_) + " Hz, stereo";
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
    const int values = len / static_cast<int>(sizeof(float));
    const int frames = values / AudioMixdown::kChannels;
    // SDL2 does not clear the buffer, so silence is written first. With two channels, 8192 bytes
    // are 2048 values, or 1024 frames.
    std::fill(out, out + values, 0.0f);
    b->mix_.Mix(out, frames, b->rate_);
    b->master_->Process(out, frames);
}

}  // namespace host
