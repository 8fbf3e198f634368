#pragma once
// Plays the audio model through an SDL2 audio device: after each frame it captures the live
// sources' state (clip, position, pitch, volume, pan, mixer group and the "master" level in
// decibels) under the device lock, and the device's callback mixes those voices in stereo and
// sends them through the master stage, as the WAV writer of headless runs does. SDL picks the
// driver and device as its environment says (SDL_AUDIODRIVER and SDL's other audio hints).
// Without a device it stays silent and the game runs on; `description()` says which of the two
// happened, for one log line.

#include <SDL.h>

#include <memory>
#include <string>

#include "host/AudioBackend.h"
#include "host/AudioMaster.h"
#include "host/AudioMixdown.h"

namespace host {

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default device of the driver SDL chose; check ok() (no device means silence,
    /// not a failure).
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool ok() const { return device_ != 0; }
    /// "Sound device opened: driver <driver>, device <name>, <rate> Hz, stereo" or
    /// "No sound device (<reason>); playing silently".
    const std::string& description() const { return description_; }
    void Submit(const AudioSystem& audio) override;

private:
    static void Callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    AudioMixdown mix_{"master"};
    std::unique_ptr<AudioMaster> master_;
    std::string description_;
};

}  // namespace host
