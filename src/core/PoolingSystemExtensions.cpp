/*
 * Passes pool calls on to PoolingSystem. The three void functions go straight to its static
 * functions, while InstantiateOrWarn takes from the current Instance and hands the object, or
 * null, back to the caller.
 */
#include "core/PoolingSystemExtensions.h"

#include "core/PoolingSystem.h"
#include "host/Log.h"
#include "host/TextFormat.h"

void PoolingSystemExtensions::DestroyAPS(host::GameObject* myobject) { PoolingSystem::DestroyAPS(myobject); }

void PoolingSystemExtensions::PlayEffect(host::GameObject* particleEffect, int particlesAmount) {
    PoolingSystem::PlayEffect(particleEffect, particlesAmount);
}

void PoolingSystemExtensions::PlaySound(host::GameObject* soundSource) { PoolingSystem::PlaySound(soundSource); }

host::GameObject* PoolingSystemExtensions::InstantiateOrWarn(host::Log& log, std::string_view itemType,
                                                             host::Vec3 itemPosition,
                                                             host::Quaternion itemRotation) {
    // Instance is tested before use, so a missing pool ends in the same null, and the same
    // warning, as a refused key.
    host::GameObject* item = PoolingSystem::Instance
                                 ? PoolingSystem::Instance->InstantiateAPS(itemType, itemPosition, itemRotation)
                                 : nullptr;
    if (!item) log.Warning(host::Concat("No pooled object for key \"", itemType, "\"; skipped."));
    return item;
}
