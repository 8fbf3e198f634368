#pragma once
// The audio model of the world: the clips it owns, the live sources, the mixer, and the backend
// that plays them. Advances playback once per frame.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/AudioBackend.h"
#include "host/AudioClip.h"
#include "host/AudioMixer.h"
#include "host/ComponentList.h"

namespace host {

class AudioSource;

class AudioSystem {
public:
    AudioSystem();

    /// Adds or replaces a clip by name; the system owns it and the pointer stays valid.
    AudioClip& AddClip(const AudioClip& clip);
    AudioClip* FindClip(std::string_view name) const;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    ComponentList<AudioSource>& sources() { return sources_; }
    const ComponentList<AudioSource>& sources() const { return sources_; }

    /// Replaces the backend (the world starts with the null backend). Owned by the system.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    /// Called by the world once per frame with the real frame time.
    void Advance(float seconds);

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    AudioMixer mixer_;
    ComponentList<AudioSource> sources_;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace host
