/*
 * Simulates video adverts with a readiness countdown per placement and a queue of events. Show
 * uses up a ready placement and starts either the video or a scripted outcome; the end of either
 * restarts that placement's countdown. Showing, skipping and forcing readiness only append events,
 * and Advance hands them to the listeners as its last step. Without regular Advance calls no
 * countdown moves and no listener hears anything.
 */
#include "host/Advertising.h"

#include <algorithm>
#include <utility>

namespace host {

Advertising::Advertising() {
    queue_.reserve(16);
    delivering_.reserve(16);
    listeners_.reserve(8);
}

void Advertising::Configure(AdvertisingConfig config) {
    config_ = std::move(config);
    // Placements missing from the new list stay known and keep their state. One added after
    // initialisation starts counting at once; an earlier one waits at -1 for Initialize.
    for (const std::string& id : config_.placements)
        if (!Find(id)) placements_.push_back({id, false, initialized_ ? config_.readySeconds : -1.0f});
}

void Advertising::Initialize(std::string_view gameId, bool testMode) {
    if (!config_.supported || initialized_) return;
    initialized_ = true;
    gameId_ = std::string(gameId);
    testMode_ = testMode;
    // A placement already forced ready keeps that state, so it gets no second ready event.
    for (Placement& p : placements_)
        if (!p.ready) p.readyIn = config_.readySeconds;
}

void Advertising::AddListener(AdvertisingListener* listener) {
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
}

void Advertising::RemoveListener(AdvertisingListener* listener) {
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    // During a delivery the slot is cleared and compacted afterwards, so the walk stays valid.
    if (inDelivery_) {
        *it = nullptr;
    } else {
        listeners_.erase(it);
    }
}

// The pointer goes into `placements_` and is good only until that vector grows.
Advertising::Placement* Advertising::Find(std::string_view id) {
    for (Placement& p : placements_)
        if (p.id == id) return &p;
    return nullptr;
}

const Advertising::Placement* Advertising::Find(std::string_view id) const {
    for (const Placement& p : placements_)
        if (p.id == id) return &p;
    return nullptr;
}

bool Advertising::IsReady(std::string_view placementId) const {
    const Placement* p = Find(placementId);
    return initialized_ && p && p->ready;
}

void Advertising::Show(std::string_view placementId) {
    Placement* p = Find(placementId);
    if (!initialized_ || !p || !p->ready || videoPlaying_) {
        // A refused show raises no started event, leaves the placement alone and uses up no
        // scripted outcome.
        Queue(Kind::Finished, placementId, ShowResult::Failed);
        return;
    }
    p->ready = false;
    p->readyIn = -1.0f;
    Queue(Kind::Started, placementId);
    if (!script_.empty()) {
        const Script s = script_.front();
        script_.erase(script_.begin());
        if (s.error) {
            Queue(Kind::Error, s.message);
        } else {
            Queue(Kind::Finished, placementId, s.result);
        }
        // This path never reaches EndVideo, so it restarts the countdown itself.
        p->readyIn = config_.readySeconds;
        return;
    }
    videoPlaying_ = true;
    video_.placementId.assign(placementId);
    video_.elapsed = 0.0f;
    video_.length = config_.videoSeconds;
    video_.skipAfter = config_.skipAfterSeconds;
}

void Advertising::ShowBanner(std::string_view placementId) {
    bannerShown_ = true;
    bannerPlacement_.assign(placementId);
}

bool Advertising::Skip() {
    if (!videoPlaying_ || !video_.canSkip()) return false;
    EndVideo(ShowResult::Skipped);
    return true;
}

void Advertising::EndVideo(ShowResult result) {
    videoPlaying_ = false;
    Queue(Kind::Finished, video_.placementId, result);
    if (Placement* p = Find(video_.placementId)) p->readyIn = config_.readySeconds;
}

void Advertising::Queue(Kind kind, std::string_view text, ShowResult result) {
    queue_.push_back({kind, std::string(text), result});
}

void Advertising::ScriptResult(ShowResult result) { script_.push_back({false, result, {}}); }

void Advertising::ScriptError(std::string_view message) { script_.push_back({true, ShowResult::Failed, std::string(message)}); }

void Advertising::SetReady(std::string_view placementId, bool ready) {
    Placement* p = Find(placementId);
    if (!p) {
        placements_.push_back({std::string(placementId), false, -1.0f});
        p = &placements_.back();
    }
    // Cancels a running countdown, so the next Advance cannot undo a placement forced to not
    // ready.
    p->readyIn = -1.0f;
    if (p->ready == ready) return;
    p->ready = ready;
    if (ready) Queue(Kind::Ready, placementId);
}

void Advertising::Advance(float realSeconds) {
    // Written as a negation so that NaN becomes zero as well as negative times.
    if (!(realSeconds > 0.0f)) realSeconds = 0.0f;
    // The video goes first, so a placement it frees begins counting in this same call: with
    // `readySeconds` 1 and a frame of 0.25, 0.75 is left.
    if (videoPlaying_) {
        video_.elapsed += realSeconds;
        if (video_.elapsed >= video_.length) EndVideo(ShowResult::Finished);
    }
    for (Placement& p : placements_) {
        if (p.readyIn < 0.0f || !initialized_) continue;
        p.readyIn -= realSeconds;
        if (p.readyIn <= 0.0f) {
            p.readyIn = -1.0f;
            p.ready = true;
            Queue(Kind::Ready, p.id);
        }
    }
    Deliver();
}

void Advertising::Deliver() {
    // A nested call must not swap the list being walked. `delivering_` is empty here, so the swap
    // leaves `queue_` empty to collect what the handlers raise.
    if (queue_.empty() || inDelivery_) return;
    // Events raised by the handlers (an advert shown from a handler) wait for the next frame.
    std::swap(queue_, delivering_);
    inDelivery_ = true;
    for (const Pending& e : delivering_) {
        // Walks by index and rereads the size, because a handler may add a listener and reallocate
        // the vector; the newcomer also receives the current event.
        for (size_t i = 0; i < listeners_.size(); ++i) {
            AdvertisingListener* l = listeners_[i];
            if (!l) continue;
            switch (e.kind) {
                case Kind::Ready: l->OnAdReady(e.text); break;
                case Kind::Started: l->OnAdStarted(e.text); break;
                case Kind::Finished: l->OnAdFinished(e.text, e.result); break;
                case Kind::Error: l->OnAdError(e.text); break;
            }
        }
    }
    inDelivery_ = false;
    delivering_.clear();
    // Removes the slots that RemoveListener cleared, now that no walk depends on their positions.
    std::erase(listeners_, nullptr);
}

}  // namespace host
