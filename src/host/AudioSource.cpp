/*
 * Keeps the playback state of one source: its clip's position, its one-shot slots and one fading
 * tail. Play, Stop and Pause first hand the sounding clip to the tail through CutOff and then
 * change the state, while Advance moves all three kinds of sound on. Enabling adds the source to
 * the world's audio system; disabling removes it and clears what sounded.
 */
#include "host/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "host/AudioSystem.h"
#include "host/Canvas.h"
#include "host/Transform.h"
#include "host/World.h"

namespace host {

float AudioSource::Pan() const {
    if (!panByPosition) return std::clamp(std::isfinite(panStereo) ? panStereo : 0.0f, -1.0f, 1.0f);
    // Half the view's width is 9 · 1280 / 720 = 16 units, so an object at x = 8 pans to 0.5 · 0.7
    // = 0.35.
    const float halfWidth = canvas::kHalfHeightUnits * static_cast<float>(canvas::kWidth) / canvas::kHeight;
    const float x = transform().position().x / halfWidth;
    return std::clamp(std::isfinite(x) ? x : 0.0f, -1.0f, 1.0f) * kPositionPanWidth;
}

// Must run before the caller changes playing_, paused_ or time_, since it reads all three. A new
// cut replaces a tail that is still fading.
void AudioSource::CutOff() {
    // What sounded goes on under the next clip for the fade; a silent or paused source has
    // nothing to fade.
    if (fadeOut > 0.0f && playing_ && !paused_ && clip) tail_ = {clip, time_, fadeOut};
}

void AudioSource::Play() {
    CutOff();
    playing_ = clip != nullptr;
    paused_ = false;
    time_ = 0.0f;
    ++playCount_;
}

void AudioSource::Pause() {
    CutOff();
    paused_ = true;
}

void AudioSource::Stop() {
    CutOff();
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
    // A negative pitch counts as 0: the sounds hold their place, while the tail's fade still runs
    // out in real seconds.
    const float step = seconds * std::max(pitch, 0.0f);
    if (playing_ && !paused_ && clip) {
        time_ += step;
        if (time_ >= clip->length) {
            // Keeps the overshoot so that loops stay in time: 2.1 s into a 2 s clip goes on at 0.1
            // s.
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
    if (tail_.clip) {
        tail_.time += step;
        tail_.left -= seconds;
        if (tail_.left <= 0.0f || tail_.time >= tail_.clip->length) tail_ = {};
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
    tail_ = {};
}

}  // namespace host
