/*
 * Keeps stocks of inactive copies and lends them out by template name. Start fills two lists
 * parallel to poolingItems, one of copies and one of name hashes. Each InstantiateAPS overload
 * asks GetPooledItem for a free copy, prepares it and switches it on. The active state is the sole
 * record of use, so DestroyAPS needs no pool to take a copy back. An observer registered in Start
 * drops destroyed copies from the lists until Release removes it.
 */
#include "core/PoolingSystem.h"

#include <algorithm>
#include <functional>

#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/ParticleSystem.h"
#include "host/World.h"

namespace {
size_t HashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
}  // namespace

// The copy lists and the observer id stay at their defaults: a shared list would let two pools
// lend the same object, and a shared id would let one pool remove the other's observer.
PoolingSystem::PoolingSystem(const PoolingSystem& other)
    : Cloneable(other),
      poolingItems(other.poolingItems),
      defaultPoolAmount(other.defaultPoolAmount),
      poolExpand(other.poolExpand) {}

PoolingSystem::~PoolingSystem() { Release(); }

void PoolingSystem::Awake() { Instance = this; }

void PoolingSystem::OnDestroy() { Release(); }

// Runs from both OnDestroy and the destructor; zeroing the id makes the second call harmless. The
// observer captures this pool, so it must not outlive it.
void PoolingSystem::Release() {
    if (destroyObserver_) world().RemoveDestroyObserver(destroyObserver_);
    destroyObserver_ = 0;
    // A newer pool may have taken over Instance, and it must stay set then.
    if (Instance == this) Instance = nullptr;
}

void PoolingSystem::Start() {
    // Stock-taking: one list per entry, each with its entry's amount of inactive copies.
    pooledItems.assign(poolingItems.size(), {});
    // A blank record's null template matches no real one, so the first take computes the hash.
    keyHashes_.assign(poolingItems.size(), {});
    for (size_t i = 0; i < poolingItems.size(); ++i) {
        const int n = poolingItems[i].amount > 0 ? poolingItems[i].amount : defaultPoolAmount;
        // A skipped entry keeps its empty list, so the indexes still line up.
        if (n < 1 || !poolingItems[i].template_) continue;
        pooledItems[i].reserve(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) MakeCopy(i);
    }

    if (!destroyObserver_) destroyObserver_ = world().AddDestroyObserver([this](host::GameObject& gone) { Forget(gone); });
}

// Sums over every entry of that name: two entries with 5 and 3 copies give 8, though GetPooledItem
// draws on the first alone.
size_t PoolingSystem::Copies(std::string_view itemType) const {
    size_t n = 0;
    for (size_t i = 0; i < poolingItems.size() && i < pooledItems.size(); ++i)
        if (poolingItems[i].template_ && poolingItems[i].template_->name() == itemType) n += pooledItems[i].size();
    return n;
}

host::GameObject* PoolingSystem::MakeCopy(size_t entry) {
    // The copy joins the pool's object inactive, so none of its hooks runs before it is taken.
    host::GameObject& copy = world().Instantiate(*poolingItems[entry].template_, &gameObject(), false);
    pooledItems[entry].push_back(&copy);
    return &copy;
}

void PoolingSystem::Forget(const host::GameObject& object) {
    // When the pool's own object goes, its copies go with it; nothing to keep in order.
    if (gameObject().destroyPending()) return;
    for (auto& list : pooledItems) std::erase(list, &object);
}

// The copy is not reserved: until the caller activates it, a second call returns the same one.
host::GameObject* PoolingSystem::GetPooledItem(std::string_view itemType) {
    const size_t entries = std::min(keyHashes_.size(), pooledItems.size());
    const size_t hash = HashOf(itemType);
    for (size_t i = 0; i < entries; ++i) {
        const host::GameObject* original = poolingItems[i].template_;
        if (!original) continue;
        KeyHash& key = keyHashes_[i];
        if (key.template_ != original || key.renames != original->renames())
            key = {original, original->renames(), HashOf(original->name())};
        // Different names can share a hash, so the name comparison decides.
        if (key.hash != hash || original->name() != itemType) continue;
        // Oldest copy first.
        for (host::GameObject* copy : pooledItems[i])
            if (!copy->activeInHierarchy()) return copy;
        return poolExpand ? MakeCopy(i) : nullptr;
    }
    return nullptr;
}

host::GameObject* PoolingSystem::InstantiateAPS(std::string_view itemType, host::Vec3 itemPosition,
                                                host::Quaternion itemRotation) {
    host::GameObject* item = GetPooledItem(itemType);
    if (!item) return nullptr;
    // Placed before activation, so the copy's enable step already sees its new place.
    item->transform().SetPosition(itemPosition);
    item->transform().SetRotation(itemRotation);
    item->SetActive(true);
    return item;
}

host::GameObject* PoolingSystem::InstantiateAPS(std::string_view itemType) {
    host::GameObject* item = GetPooledItem(itemType);
    if (!item) return nullptr;
    item->SetActive(true);
    return item;
}

host::GameObject* PoolingSystem::InstantiateAPS(std::string_view itemType, host::Vec3 itemPosition,
                                                host::Quaternion itemRotation, host::GameObject* myParent) {
    host::GameObject* item = GetPooledItem(itemType);
    if (!item) return nullptr;
    item->transform().SetPosition(itemPosition);
    item->transform().SetRotation(itemRotation);
    item->SetParent(myParent);
    item->SetActive(true);
    return item;
}

void PoolingSystem::DestroyAPS(host::GameObject* myObject) {
    if (myObject) myObject->SetActive(false);
}

// Null is accepted, so the result of a failed take can be passed straight in.
void PoolingSystem::PlayEffect(host::GameObject* particleEffect, int particlesAmount) {
    if (!particleEffect) return;
    if (auto* particles = particleEffect->GetComponent<host::ParticleSystem>()) particles->Emit(particlesAmount);
}

void PoolingSystem::PlaySound(host::GameObject* soundSource) {
    if (!soundSource) return;
    if (auto* source = soundSource->GetComponent<host::AudioSource>()) source->PlayOneShot(source->clip);
}
