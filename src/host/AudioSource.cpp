#include "host/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "host/AudioSystem.h"
#include "host/World.h"

namespace host {

void AudioSource::Play() {
    playing_ = clip != nullptr;
    paused_ = false;
    time_ = 0.0f;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::SetTime(float seconds) {
    const float len = clip ? clip->length : 0.0f;
    time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, len);
}

void AudioSource::PlayOneShot(AudioClip* once, float volumeScale) {
    if (!once) return;
    // The oldest voice gives way when all are busy.
    OneShot* slot = &oneShots_[0];
    for (auto& s : oneShots_) {
        if (!s.clip) {
            slot = &s;
            break;
        }
        if (s.time > slot->time) slot = &s;
    }
    *slot = {once, 0.0f, volumeScale};
}

int AudioSource::oneShotsPlaying() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.clip; }));
}

void AudioSource::Advance(float seconds) {
    const float step = seconds * std::max(pitch, 0.0f);
    if (playing_ && !paused_ && clip) {
        time_ += step;
        if (time_ >= clip->length) {
            if (loop && clip->length > 0.0f) time_ = std::fmod(time_, clip->length);
            else {
                playing_ = false;
                time_ = 0.0f;
            }
        }
    }
    for (auto& s : oneShots_) {
        if (!s.clip) continue;
        s.time += step;
        if (s.time >= s.clip->length) s = {};
    }
}

void AudioSource::OnEnable() {
    world().audio().sources().Add(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    world().audio().sources().Remove(this);
    // A source that goes inactive falls silent, as its object no longer sounds.
    playing_ = false;
    time_ = 0.0f;
    oneShots_.fill({});
}

}  // namespace host
