#include "host/AudioSystem.h"

#include "host/AudioSource.h"

namespace host {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioClip& AudioSystem::AddClip(const AudioClip& clip) {
    auto& slot = clips_[clip.name];
    if (slot) *slot = clip;
    else slot = std::make_unique<AudioClip>(clip);
    return *slot;
}

AudioClip* AudioSystem::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::Advance(float seconds) {
    for (AudioSource* s : sources_.items()) s->Advance(seconds);
    backend_->Submit(*this);
}

}  // namespace host
