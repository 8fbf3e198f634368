/*
 * Wake-up notes the two objects, start measures the width and lays them side by side, and each
 * frame moves both by the same step. Without a game manager the step is 0 and the band stands
 * still.
 */
#include "presentation/BackgroundConveyor.h"

#include "core/GameManager.h"
#include "host/GameObject.h"
#include "host/SpriteRenderer.h"
#include "host/World.h"

void BackgroundConveyor::Awake() {
    objectA_ = elementA ? &elementA->gameObject() : nullptr;
    objectB_ = elementB ? &elementB->gameObject() : nullptr;
}

void BackgroundConveyor::Start() {
    if (objectA_ && world().Exists(objectA_)) {
        // The width has to be known before the second element is placed, as it is that element's
        // starting x.
        distance = elementA->bounds().size().x;
        objectA_->transform().SetPosition({0.0f, 0.0f, 0.0f});
    }
    if (objectB_ && world().Exists(objectB_)) objectB_->transform().SetPosition({distance, 0.0f, 0.0f});
}

void BackgroundConveyor::Update() {
    const float worldSpeed = GameManager::gManager ? GameManager::gManager->worldSpeed : 0.0f;
    const float step = worldSpeed * speedMultiplier;
    Move(objectA_, step);
    Move(objectB_, step);
}

void BackgroundConveyor::Move(host::GameObject* element, float step) {
    if (!element || !world().Exists(element) || element->destroyPending()) return;
    host::Transform& t = element->transform();
    t.Translate(host::Vec3::Left() * step, host::Space::Self);
    // With a width of 20, an element reaching -20.1 is set to x 20, and its y and depth return to
    // 0.
    if (t.position().x < -distance) t.SetPosition({distance, 0.0f, 0.0f});
}
