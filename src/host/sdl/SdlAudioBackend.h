#pragma once
// Plays the audio model through an SDL2 audio device: after each frame it copies the live sources'
// state (clip, position, pitch, volume, mixer gain) under the device lock, and the device's
// callback mixes those voices. Clips without samples are silent.

#include <SDL.h>

#include <array>
#include <memory>

#include "host/AudioBackend.h"

namespace host {

struct AudioClip;

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default device; check ok() (no device means silence, not a failure).
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool ok() const { return device_ != 0; }
    void Submit(const AudioSystem& audio) override;
    /// The mixer parameter that scales everything ("" for none).
    void SetMasterParameter(const char* name) { master_ = name; }

private:
    static void Callback(void* self, Uint8* stream, int len);
    void Mix(float* out, int frames);

    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;  // in samples of the clip
        float step = 1.0f;      // clip samples per output sample
        float gain = 1.0f;
        bool loop = false;
    };

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    const char* master_ = "";
    std::array<Voice, 64> voices_{};
    int voiceCount_ = 0;
};

}  // namespace host
