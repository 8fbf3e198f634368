/*
 * Slides the object by the game manager's world speed; without a manager it stays put.
 */
#include "presentation/BackgroundPan.h"

#include "core/GameManager.h"
#include "host/World.h"

void BackgroundPan::Update() {
    const float worldSpeed = GameManager::gManager ? GameManager::gManager->worldSpeed : 0.0f;
    transform().Translate(host::Vec3::Left() * (worldSpeed * speedMultiplier), host::Space::Self);
}
