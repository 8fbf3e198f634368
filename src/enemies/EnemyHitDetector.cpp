#include "enemies/EnemyHitDetector.h"

#include "core/GameManager.h"
#include "core/PoolingSystemExtensions.h"
#include "enemies/EnemyEntity.h"
#include "host/CloneMap.h"
#include "host/Collider2D.h"
#include "host/World.h"

void EnemyHitDetector::RemapReferences(const host::CloneMap& map) { map(enemyScript); }

void EnemyHitDetector::OnTriggerEnter2D(host::Collider2D& other) {
    if (!enemyScript) return;
    host::GameObject& o = other.gameObject();
    // Three independent checks, in this order.
    if (o.CompareTag("laser")) {
        const float damage = GameManager::gManager ? GameManager::gManager->playerDamageMultiplier : 1.0f;
        enemyScript->TakeDmg(damage);
        PoolingSystemExtensions::DestroyAPS(&o);
    }
    if (o.CompareTag("rocket")) {
        enemyScript->TakeDmg(3.0f);
        PoolingSystemExtensions::InstantiateOrWarn(world().log(), "prefab_rocketexplosion", o.transform().position(),
                                                   host::Quaternion::Identity());
        PoolingSystemExtensions::DestroyAPS(&o);
    }
    if (o.CompareTag("rocketExplosion")) enemyScript->TakeDmg(2.0f);
}
