/*
 * Tests the position against the box on each update. A coin's pointer has to leave the manager's
 * list before DestroyAPS, or the list would go on naming an object already given back.
 */
#include "presentation/DeleteIfOffscreen.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/PoolingSystemExtensions.h"
#include "host/World.h"

void DeleteIfOffscreen::Update() {
    const host::Vec3 p = transform().position();
    if (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY) return;
    if (isCoin && GameManager::gManager) std::erase(GameManager::gManager->coinsToDisable, &gameObject());
    PoolingSystemExtensions::DestroyAPS(&gameObject());
}
