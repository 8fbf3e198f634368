/*
 * Owns the clips and runs the audio step. Advance moves in samples that have become ready, then
 * advances the live sources, then submits to the backend, which therefore sees this frame's state.
 * Sample futures wait in pending_ until a frame step or one of the waiting calls takes them, once
 * each.
 */
#include "host/AudioSystem.h"

#include <algorithm>
#include <chrono>

#include "host/AudioSource.h"

namespace host {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    // Set before the waits, so that work which polls stopping() can end early.
    stopping_ = true;
    for (auto& w : background_)
        if (w.valid()) w.wait();
    // The backend may still read clips; it goes before them.
    backend_.reset();
}

void AudioSystem::AddPendingSamples(AudioClip& clip, std::future<std::vector<int16_t>> samples) {
    pending_.push_back({&clip, std::move(samples)});
}

void AudioSystem::AddBackgroundWork(std::future<void> work) { background_.push_back(std::move(work)); }

void AudioSystem::MoveInReadyClips(bool wait) {
    for (size_t i = 0; i < pending_.size();) {
        Pending& p = pending_[i];
        // The zero wait only polls. After the erase below the index stays put, since the next
        // entry has moved into its place.
        if (!wait && p.samples.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        // A clip with no samples is never handed to a backend's voices, so nothing reads the
        // vector while it is replaced.
        p.clip->samples = p.samples.get();
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioSystem::WaitForPendingClips() { MoveInReadyClips(true); }

bool AudioSystem::WaitForClip(const AudioClip& clip, float seconds) {
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (p.clip != &clip) continue;
        // A negative time counts as 0, which only polls; on a timeout the entry stays pending for
        // a later call.
        const auto limit = std::chrono::duration<float>(std::max(seconds, 0.0f));
        if (p.samples.wait_for(limit) != std::future_status::ready) return false;
        p.clip->samples = p.samples.get();
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return true;
}

AudioClip& AudioSystem::AddClip(const AudioClip& clip) {
    auto& slot = clips_[clip.name];
    // Assigning in place keeps the clip's address, so pointers handed out earlier see the new
    // contents.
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
    lastStep_ = seconds;
    if (!pending_.empty()) MoveInReadyClips(false);
    for (AudioSource* s : sources_.items()) s->Advance(seconds);
    backend_->Submit(*this);
}

}  // namespace host
