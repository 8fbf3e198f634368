#pragma once
// Plays the audio model through an SDL2 audio device: after each frame it captures the live
// sources' state (clip, position, pitch, volume, mixer group and the "master" level in decibels)
// under the device lock, and the device's callback mixes those voices. Without a device it stays
// silent and the game runs on; `description()` says which of the two happened, for one log line.

#include <SDL.h>

#include <string>

#include "host/AudioBackend.h"
#include "host/AudioMixdown.h"

namespace host {

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default device; check ok() (no device means silence, not a failure).
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool ok() const { return device_ != 0; }
    /// "Sound device opened: <name>, <rate> Hz" or "No sound device (<reason>); playing silently".
    const std::string& description() const { return description_; }
    void Submit(const AudioSystem& audio) override;

private:
    static void Callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    AudioMixdown mix_{"master"};
    std::string description_;
};

}  // namespace host
