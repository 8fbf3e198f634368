#include "enemies/Asteroid.h"

#include "core/GameManager.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystemExtensions.h"
#include "core/Tags.h"
#include "enemies/EnemySpawner.h"
#include "enemies/Wave.h"
#include "host/Animator.h"
#include "host/CloneMap.h"
#include "host/Collider2D.h"
#include "host/GameObject.h"
#include "host/Rigidbody2D.h"
#include "host/TextFormat.h"
#include "host/World.h"

namespace {

struct SizeValues {
    int pieces;
    int hp;
    host::Vec3 scale;
    host::Vec3 explosionScale;
};

// By ASTEROIDSIZE: small, medium, large.
constexpr SizeValues kSizes[] = {
    {0, 5, {0.3f, 0.3f, 0.0f}, {0.2f, 0.2f, 0.2f}},
    {2, 10, {0.5f, 0.5f, 0.0f}, {0.3f, 0.3f, 0.3f}},
    {3, 30, {1.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}},
};

const SizeValues* ValuesOf(Asteroid::ASTEROIDSIZE size) {
    const auto i = static_cast<int32_t>(size);
    return i >= 0 && i < 3 ? &kSizes[i] : nullptr;
}

/// The field an asteroid may drift in; beyond it (strictly) it is gone.
constexpr float kFieldHalfWidth = 14.0f;
constexpr float kFieldHalfHeight = 8.0f;
constexpr float kLaserSpin = 3.0f;

}  // namespace

void Asteroid::RemapReferences(const host::CloneMap& map) {
    map(rBody);
    map(anim);
}

void Asteroid::OnEnable() {
    UpdateInfo();
    explodingBecauseWentOffScreen = false;
}

void Asteroid::UpdateInfo() {
    if (const SizeValues* v = ValuesOf(size)) {
        howManyPiecesDoesItBreakInto = v->pieces;
        hp = v->hp;
        transform().SetLocalScale(v->scale);
    }
    host::Chance& chance = world().chance();
    direction = {-1.0f, chance.Range(-1.0f, 1.0f)};
    if (!rBody) rBody = GetComponent<host::Rigidbody2D>();
    const int spin = chance.Range(-50, 50);
    if (!rBody) return;
    rBody->AddTorque(static_cast<float>(spin));
    rBody->AddForce(direction * force);
}

void Asteroid::Update() {
    const host::Vec3 p = transform().position();
    if (p.x >= -kFieldHalfWidth && p.x <= kFieldHalfWidth && p.y >= -kFieldHalfHeight && p.y <= kFieldHalfHeight)
        return;
    if (!fatherAsteroid) {
        // A piece that leaves the field goes quietly.
        PoolingSystemExtensions::DestroyAPS(&gameObject());
        return;
    }
    explodingBecauseWentOffScreen = true;
    Break();
}

void Asteroid::OnTriggerEnter2D(host::Collider2D& other) {
    host::GameObject& laser = other.gameObject();
    if (!laser.CompareTag(tags::kLaser)) return;
    world().log().Info(host::TextFormat::Float(world().time().deltaTime()));
    if (rBody) rBody->AddTorque(laser.transform().position().y > transform().position().y ? kLaserSpin : -kLaserSpin);
    TakeDamage(1);
    PoolingSystemExtensions::DestroyAPS(&laser);
}

void Asteroid::TakeDamage(int) {
    GameManager* gm = GameManager::gManager;
    if (gm && gm->godMode)
        hp = -2;
    else
        hp -= 1;
    if (anim) anim->SetTrigger("dmg");
    if (hp <= 0) Break();
}

void Asteroid::Break() {
    // What the break works from, read before anything is taken: the pool may hand this very
    // object back as one of the pieces, which reconfigures it.
    const ASTEROIDSIZE brokenSize = size;
    const int pieces = howManyPiecesDoesItBreakInto;
    const host::Vec3 at = transform().position();
    host::Log& log = world().log();

    // Explosion.
    if (!explodingBecauseWentOffScreen) {
        host::GameObject* boom = PoolingSystemExtensions::InstantiateOrWarn(log, pool_keys::kExplosionAsteroid, at,
                                                                            host::Quaternion::Identity());
        if (const SizeValues* v = ValuesOf(brokenSize); boom && v) boom->transform().SetLocalScale(v->explosionScale);
    }

    // A wave member is gone.
    if (fatherAsteroid) {
        GameManager* gm = GameManager::gManager;
        if (EnemySpawner* spawner = gm ? gm->enemySpawner : nullptr) spawner->MemberGone(myNumber);
    }

    // Pieces.
    if (pieces > 0) {
        // Returned once, before the first piece is taken; returning it again for later pieces
        // would take back a piece the pool made of this very object.
        PoolingSystemExtensions::DestroyAPS(&gameObject());
        for (int i = 0; i < pieces; ++i) {
            host::GameObject* o =
                PoolingSystemExtensions::InstantiateOrWarn(log, pool_keys::kAsteroid, at, host::Quaternion::Identity());
            Asteroid* piece = o ? o->GetComponent<Asteroid>() : nullptr;
            if (!piece) continue;
            // Its enable step has run with its previous state already: configured twice.
            if (brokenSize == ASTEROIDSIZE::large) piece->size = ASTEROIDSIZE::medium;
            if (brokenSize == ASTEROIDSIZE::medium) piece->size = ASTEROIDSIZE::small;
            piece->fatherAsteroid = false;
            piece->UpdateInfo();
        }
    } else if (brokenSize == ASTEROIDSIZE::small) {
        PoolingSystemExtensions::DestroyAPS(&gameObject());
    }

    // Daily progress, by the tags of the challenge records bound to the slots.
    if (GameManager* gm = GameManager::gManager)
        gm->AddDailyProgress("asteroid", 1, GameManager::DailyTagSource::BoundRecords);
}
