/*
 * Sorts whatever enters the trigger by its tag into a fixed or scaled damage amount for the linked
 * ship, and returns lasers and rockets to the pool once they have hit.
 */
#include "enemies/EnemyHitDetector.h"

#include "core/GameManager.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystemExtensions.h"
#include "core/Tags.h"
#include "enemies/EnemyEntity.h"
#include "host/CloneMap.h"
#include "host/Collider2D.h"
#include "host/World.h"

void EnemyHitDetector::RemapReferences(const host::CloneMap& map) { map(enemyScript); }

void EnemyHitDetector::OnTriggerEnter2D(host::Collider2D& other) {
    // With no ship linked, the projectile is not used up here either.
    if (!enemyScript) return;
    host::GameObject& o = other.gameObject();
    // Three independent checks, in this order.
    if (o.CompareTag(tags::kLaser)) {
        // Without a game manager a laser still does 1 damage.
        const float damage = GameManager::gManager ? GameManager::gManager->playerDamageMultiplier : 1.0f;
        enemyScript->TakeDmg(damage);
        PoolingSystemExtensions::DestroyAPS(&o);
    }
    if (o.CompareTag(tags::kRocket)) {
        enemyScript->TakeDmg(3.0f);
        // Placed before the rocket is returned, while its position still marks the impact.
        PoolingSystemExtensions::InstantiateOrWarn(world().log(), pool_keys::kRocketExplosion, o.transform().position(),
                                                   host::Quaternion::Identity());
        PoolingSystemExtensions::DestroyAPS(&o);
    }
    // The blast is not returned here, so one blast can damage several ships.
    if (o.CompareTag(tags::kRocketExplosion)) enemyScript->TakeDmg(2.0f);
}
