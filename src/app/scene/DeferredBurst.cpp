/*
 * Enabling sets a flag that the next Update clears before it emits, so each appearance bursts
 * once.
 */
#include "app/scene/DeferredBurst.h"

#include "host/CloneMap.h"
#include "host/ParticleSystem.h"

void DeferredBurst::RemapReferences(const host::CloneMap& map) {
    for (auto& [system, count] : bursts) map.Remap(system);
}

void DeferredBurst::Update() {
    if (!pending_) return;
    pending_ = false;
    for (auto& [system, count] : bursts)
        if (system) system->Emit(count);
}
