/*
 * On each enable, searches the spawner's enemiesToDisable for an active object at the same place,
 * then applies the scale for its size to the transform and the bursts.
 */
#include "app/scene/ExplosionScale.h"

#include <cmath>

#include "core/GameManager.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemySpawner.h"
#include "host/CloneMap.h"
#include "host/GameObject.h"
#include "host/ParticleSystem.h"
#include "host/Transform.h"

namespace {

constexpr float kSamePlace = 1e-3f;

}  // namespace

void ExplosionScale::RemapReferences(const host::CloneMap& map) { map.RemapAll(bursts); }

void ExplosionScale::OnEnable() {
    float scale = 1.0f;
    const GameManager* gm = GameManager::gManager;
    const host::Vec3 at = transform().position();
    if (gm && gm->enemySpawner) {
        for (const host::GameObject* o : gm->enemySpawner->enemiesToDisable) {
            if (!o || !o->activeInHierarchy()) continue;
            const host::Vec3 p = o->transform().position();
            if (std::abs(p.x - at.x) > kSamePlace || std::abs(p.y - at.y) > kSamePlace) continue;
            const auto* e = o->GetComponent<EnemyEntity>();
            // bySize.size() serves as "no size": without an EnemyEntity the scale stays 1, while a
            // size of 2 takes bySize[2].
            const auto size = e ? static_cast<size_t>(e->size) : bySize.size();
            if (size < bySize.size()) scale = bySize[size];
            break;
        }
    }
    // Written even when it is 1, so an explosion shown again drops its previous scale.
    last_ = scale;
    transform().SetLocalScale({scale, scale, 1.0f});
    for (host::ParticleSystem* p : bursts)
        if (p) p->scale = scale;
}
