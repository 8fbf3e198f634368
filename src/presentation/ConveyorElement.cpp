/*
 * Scrolls two sprites as an endless band at the game's world speed. Awake caches their objects,
 * Start places them, and each Update moves both before either is wrapped; with no game manager the
 * band stands still.
 */
#include "presentation/ConveyorElement.h"

#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/SpriteRenderer.h"
#include "host/World.h"

void ConveyorElement::Awake() {
    objectA_ = spriteA ? &spriteA->gameObject() : nullptr;
    objectB_ = spriteB ? &spriteB->gameObject() : nullptr;
}

bool ConveyorElement::Alive(const host::GameObject* o) const {
    // The order matters: the world is asked whether the object exists before the pointer is
    // followed, since it may outlive its object.
    return o && world().Exists(o) && !o->destroyPending();
}

void ConveyorElement::SetupConveyor() {
    if (Alive(objectA_)) objectA_->transform().SetPosition({startingPosition, 0.0f, 0.0f});
    if (Alive(objectB_)) objectB_->transform().SetPosition({startingPosition + spriteLenght, 0.0f, 0.0f});
}

void ConveyorElement::Update() {
    const float worldSpeed = GameManager::gManager ? GameManager::gManager->worldSpeed : 0.0f;
    const host::Vec3 step = host::Vec3::Left() * (worldSpeed * speedMultiplier);
    // A destroyed sprite is skipped; the other goes on alone.
    host::GameObject* a = Alive(objectA_) ? objectA_ : nullptr;
    host::GameObject* b = Alive(objectB_) ? objectB_ : nullptr;
    if (a) a->transform().Translate(step, host::Space::Self);
    if (b) b->transform().Translate(step, host::Space::Self);
    if (a) Wrap(*a, *spriteA);
    if (b) Wrap(*b, *spriteB);
}

void ConveyorElement::Wrap(host::GameObject& o, host::SpriteRenderer& renderer) {
    if (o.transform().position().x >= limit) return;
    // The overshoot is dropped, not carried over: with start −10, length 20 and limit −30, a
    // sprite at −30.4 lands on exactly 10.
    o.transform().SetPosition({startingPosition + spriteLenght, 0.0f, 0.0f});
    if (canChangeSprite && !possibleSprites.empty()) {
        const int k = world().chance().Range(0, static_cast<int>(possibleSprites.size()));
        renderer.sprite = possibleSprites[static_cast<size_t>(k)];
    }
}
