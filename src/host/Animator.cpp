/*
 * Keeps the latest triggers in a ring and passes each new one to the particle system and sound
 * source on the same object, then to the shared listener. `count_` is both the total and the write
 * position, so queries walk backwards from it.
 */
#include "host/Animator.h"

#include <algorithm>
#include <cstring>

#include "host/AudioSource.h"
#include "host/ParticleSystem.h"
#include "host/World.h"

namespace host {

Animator::Listener& Animator::Listener_() {
    static Listener l;
    return l;
}

void Animator::SetTrigger(std::string_view name) {
    Name& slot = recent_[count_ % recent_.size()];
    slot.len = static_cast<uint8_t>(std::min(name.size(), slot.text.size() - 1));
    std::memcpy(slot.text.data(), name.data(), slot.len);
    slot.at = world().time().time();
    ++count_;
    // A particle effect on the same object may burst on this trigger (sparks of a hit).
    if (auto* particles = GetComponent<ParticleSystem>()) particles->OnTrigger(name);
    // And a sound (the knock of a hit).
    if (auto* sound = GetComponent<AudioSource>()) sound->OnTrigger(name);
    if (auto& l = Listener_()) l(*this, name);
}

std::string_view Animator::Recent(size_t n) const {
    if (n >= recent_.size() || n >= count_) return {};
    // With 10 fired and 8 slots, the newest is at (10 - 1) % 8 = 1.
    const Name& slot = recent_[(count_ - 1 - n) % recent_.size()];
    return {slot.text.data(), slot.len};
}

int Animator::RecentCount(std::string_view name) const {
    int k = 0;
    // Unused slots read as empty, so an empty name must not match them.
    for (size_t i = 0; i < recent_.size(); ++i)
        if (Recent(i) == name && !name.empty()) ++k;
    return k;
}

}  // namespace host

namespace host {

float Animator::SecondsSince(std::string_view name) const {
    // Goes from newest to oldest, so the first match is the latest firing.
    for (size_t i = 0; i < recent_.size() && i < count_; ++i) {
        const Name& slot = recent_[(count_ - 1 - i) % recent_.size()];
        if (std::string_view(slot.text.data(), slot.len) == name && !name.empty())
            return static_cast<float>(std::max(0.0, world().time().time() - slot.at));
    }
    return -1.0f;
}

}  // namespace host
