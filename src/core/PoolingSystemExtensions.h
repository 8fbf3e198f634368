#pragma once
// Static forwarders to the pool that the game's behaviours call, and the one helper through which
// they take from it: a take that gives nothing is a warning naming the key, and the caller skips.

#include <string_view>

#include "host/Quaternion.h"
#include "host/Vec3.h"

namespace host {
class GameObject;
class Log;
}  // namespace host

struct PoolingSystemExtensions {
    static void DestroyAPS(host::GameObject* myobject);
    static void PlayEffect(host::GameObject* particleEffect, int particlesAmount);
    static void PlaySound(host::GameObject* soundSource);

    /// PoolingSystem::Instance->InstantiateAPS(itemType, itemPosition, itemRotation); when there
    /// is no pool or it gives nothing, logs the warning
    /// "No pooled object for key \"<itemType>\"; skipped." on `log` and returns null.
    static host::GameObject* InstantiateOrWarn(host::Log& log, std::string_view itemType,
                                               host::Vec3 itemPosition, host::Quaternion itemRotation);
};
