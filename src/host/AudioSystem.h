#pragma once
// The audio model of the world: the clips it owns, the live sources, the mixer, and the backend
// that plays them. Advances playback once per frame.

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/AudioBackend.h"
#include "host/AudioClip.h"
#include "host/AudioMixer.h"
#include "host/ComponentList.h"

namespace host {

class AudioSource;

class AudioSystem {
public:
    AudioSystem();
    /// Waits for the background work (stopping it early).
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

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
    /// The real time of the last Advance (what a backend mixes for that frame).
    float lastStep() const { return lastStep_; }

    /// Samples of `clip` that arrive later (rendered on another thread). Until then the clip is
    /// silent but keeps its length; the frame's audio step moves them in once they are ready.
    void AddPendingSamples(AudioClip& clip, std::future<std::vector<int16_t>> samples);
    /// Background work the system waits for when it goes (it may stop early once `stopping()`).
    void AddBackgroundWork(std::future<void> work);
    const std::atomic<bool>& stopping() const { return stopping_; }
    /// Blocks until every pending clip has its samples, and moves them in.
    void WaitForPendingClips();
    /// Blocks until `clip` has its samples (at most `seconds`) and moves them in; true when it
    /// has them (a clip that was never pending has all it will get).
    bool WaitForClip(const AudioClip& clip, float seconds);
    bool HasPendingClips() const { return !pending_.empty(); }

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    AudioMixer mixer_;
    ComponentList<AudioSource> sources_;
    std::unique_ptr<AudioBackend> backend_;
    float lastStep_ = 0.0f;
    struct Pending {
        AudioClip* clip;
        std::future<std::vector<int16_t>> samples;
    };
    std::vector<Pending> pending_;
    std::vector<std::future<void>> background_;
    std::atomic<bool> stopping_{false};
    void MoveInReadyClips(bool wait);
};

}  // namespace host
