#pragma once
// Where the audio system's state goes once per frame: the null backend of tests and headless runs
// hears nothing; the SDL2 backend of the app mixes the live sources and turns decibels into gain.

namespace host {

class AudioSystem;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Takes the sources' state after the frame's audio step.
    virtual void Submit(const AudioSystem& audio) = 0;
};

class NullAudioBackend final : public AudioBackend {
public:
    void Submit(const AudioSystem&) override {}
};

}  // namespace host
