#include "enemies/EnemyEntity.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystemExtensions.h"
#include "enemies/EnemySpawner.h"
#include "enemies/Wave.h"
#include "host/Animator.h"
#include "host/BoxCollider2D.h"
#include "host/CloneMap.h"
#include "host/SpriteRenderer.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "host/Tweener.h"
#include "host/World.h"
#include "player/Projectile.h"

namespace {

/// Room for any behaviour name of the table (the longest has 27 letters), so the spawner's copy of
/// a wave's name into a pooled ship never reallocates.
constexpr size_t kBehaviorNameRoom = 32;
// The wave-leave error lines with a long copy name and two big numbers.
constexpr size_t kErrorTextRoom = 256;

}  // namespace

// Storage for the longest action list, path and behaviour name, once, so that spawns and flights
// allocate nothing: a copy (the pool's stock) makes it as it is made, anything else when it wakes.
void EnemyEntity::ReserveStorage() {
    behavior.reserve(kBehaviorNameRoom);
    actions.reserve(BehaviorList::kLongestList);
    movePathList.reserve(4);
    lookPathList.reserve(4);
    errorText_.reserve(kErrorTextRoom);
}

void EnemyEntity::Awake() { ReserveStorage(); }

void EnemyEntity::RemapReferences(const host::CloneMap& map) {
    ReserveStorage();
    map(muzzleFlashA);
    map(muzzleFlashB);
    map(muzzleFlashC);
    map(gunA);
    map(muzzleA);
    map(gunB);
    map(muzzleB);
    map(dGun);
    map(dMuzzleC);
    map(dMuzzleD);
    map(aimTargetB);
    map(aimTargetCD);
    map(lookTarget);
    map(anim);
    map(col);
    map(bodySprite);
    map.RemapAll(thrusterSprites);
    map.RemapAll(muzzleSprites);
    map.RemapAll(gunSprites);
}

void EnemyEntity::OnEnable() {
    GameManager* gm = GameManager::gManager;
    // 1. Health fixed by the difficulty of this moment.
    localHealth = (gm ? gm->shipDifficultyMultiplier : 1.0f) * static_cast<float>(health);
    // 2. Size delay.
    switch (size) {
        case SHIPSIZE::small: shipSizeDelay = 0; break;
        case SHIPSIZE::medium: shipSizeDelay = 1; break;
        case SHIPSIZE::large: shipSizeDelay = 2; break;
        case SHIPSIZE::huge: shipSizeDelay = 3; break;
    }
    // 3. The shared behaviour table when the ship has none of its own.
    if (!behaviorList && gm) behaviorList = gm->behaviorList;
    // 4. Shooting windows closed.
    isShootingA = isShootingB = isShootingCD = false;
    // 5. The player.
    player = gm ? gm->playerShip : nullptr;
    overrideLookAtPlayer = false;
    // 6. A fresh action list. The tweens of a previous flight stop first: a ship returned in
    // mid-movement keeps its tween, whose completion would otherwise take it out of its new wave
    // even when the new list never starts a movement.
    world().tweens().Stop(gameObject());
    actions.clear();
    movePathList.clear();
    lookPathList.clear();
    currentAction = 0;
    if (behaviorList) behaviorList->GetActionList(behavior, actions);
    // 7. Contacts under way are reported again half a second in.
    Invoke<&EnemyEntity::RefreshCollider>(0.5f);
    // 8. Start the first action.
    DoAction();
}

void EnemyEntity::Update() {
    const float dt = world().time().deltaTime();
    // 1. Gun following.
    if (!isGunFollowing) {
        timer += dt;
        if (timer > howLongToFollowAgain) {
            isGunFollowing = true;
            timer = 0.0f;
        }
    }
    // 2. Timed firing of gun A, gun B, then the double gun, strictly after each fire rate.
    TimedFire(isShootingA, timerGunA, fireRateA, &EnemyEntity::ShootA, dt);
    TimedFire(isShootingB, timerGunB, fireRateB, &EnemyEntity::ShootB, dt);
    TimedFire(isShootingCD, timerGunCD, fireRateCD, &EnemyEntity::ShootCD, dt);
    // 3. Gun A faces the player; 4. the double gun its target while its window is open.
    if (gunA && isGunFollowing && player) AimAt(*gunA, player->transform().position());
    if (dGun && isShootingCD && isGunFollowing && aimTargetCD) AimAt(*dGun, aimTargetCD->transform().position());
    // 5. Path placement.
    if (isMoving) PlacementOnPath();
}

void EnemyEntity::TimedFire(bool windowOpen, float& gunTimer, float fireRate, void (EnemyEntity::*shoot)(), float dt) {
    if (!windowOpen) return;
    gunTimer += dt;
    if (gunTimer > fireRate) {
        (this->*shoot)();
        gunTimer = 0.0f;
    }
}

void EnemyEntity::AimAt(host::GameObject& gun, host::Vec3 target) {
    // Aimed from the ship's position, not the gun's.
    const host::Vec3 dir = target - transform().position();
    const host::Vec3 up = transform().TransformDirection(host::Vec3::Up());
    const host::Quaternion r = host::Quaternion::LookRotation(dir, up);
    gun.transform().SetRotation(host::Quaternion{0.0f, 0.0f, r.z, r.w}.Normalized());
}

void EnemyEntity::Shot(const std::string& key, host::GameObject* muzzle, bool changeSprite) {
    if (!muzzle) return;
    const host::Transform& m = muzzle->transform();
    host::GameObject* shot = PoolingSystemExtensions::InstantiateOrWarn(world().log(), key, m.position(), m.rotation());
    if (!shot || !changeSprite) return;
    if (auto* p = shot->GetComponent<Projectile>()) p->ChangeSprite(projectileSprite);
}

void EnemyEntity::ShootA() {
    if (usesLaser) {
        isGunFollowing = false;
        timer = 0.0f;
    }
    if (muzzleA) Shot(projectileTypeA, muzzleA, true);
    if (muzzleFlashA) muzzleFlashA->SetTrigger("flash");
}

void EnemyEntity::ShootB() {
    if (usesLaser) isGunFollowing = false;
    timer = 0.0f;
    // Gun B's shots keep whatever sprite their pooled object had last.
    Shot(projectileTypeB, muzzleB, false);
    if (muzzleFlashB) muzzleFlashB->SetTrigger("flash");
}

void EnemyEntity::ShootCD() {
    if (usesLaser) isGunFollowing = false;
    timer = 0.0f;
    Shot(projectileTypeCD, dMuzzleC, true);
    Shot(projectileTypeCD, dMuzzleD, true);
    if (muzzleFlashA) muzzleFlashA->SetTrigger("flash");
    if (muzzleFlashB) muzzleFlashB->SetTrigger("flash");
}

void EnemyEntity::Flash() {
    if (anim) anim->SetTrigger("dmg");
}

void EnemyEntity::TakeDmg(float dmg) {
    GameManager* gm = GameManager::gManager;
    if (gm && gm->godMode) {
        Die();
        return;
    }
    localHealth -= dmg;
    Flash();
    if (gm) gm->PlaySFX(pool_keys::kAudioEnemyHit, 0.8f, 1.1f);
    // Exactly 0 is still alive.
    if (localHealth < 0.0f) Die();
}

void EnemyEntity::Die() {
    GameManager* gm = GameManager::gManager;
    host::Log& log = world().log();
    const host::Vec3 at = transform().position();
    // 1. Daily progress: nothing for an absent faction, "enemy" for any present one.
    if (enemyFaction && gm) {
        gm->AddDailyProgress("enemy", 1);
        const std::string& f = *enemyFaction;
        if (f == "incara" || f == "vizarai" || f == "arkunal") gm->AddDailyProgress(f, 1);
    }
    // 2. Coins around the ship's centre.
    for (int i = 0; i < coinReward; ++i) {
        const float dx = world().chance().Range(-0.5f, 0.5f);
        const float dy = world().chance().Range(-0.5f, 0.5f);
        host::GameObject* coin = PoolingSystemExtensions::InstantiateOrWarn(log, pool_keys::kCoin, {at.x + dx, at.y + dy, at.z},
                                                                          host::Quaternion::Identity());
        if (coin && gm) gm->coinsToDisable.push_back(coin);
    }
    // 3. Explosion.
    PoolingSystemExtensions::InstantiateOrWarn(log, pool_keys::kExplosionSmall, at, host::Quaternion::Identity());
    // 4. Points label.
    if (host::GameObject* label = PoolingSystemExtensions::InstantiateOrWarn(
            log, pool_keys::kPointsCanvas, at + host::Vec3{0.0f, 1.0f, -1.0f}, host::Quaternion::Identity())) {
        host::GameObject* first = label->GetChild(0);
        if (auto* text = first ? first->GetComponent<host::Text>() : nullptr) {
            char buf[24];
            buf[0] = '+';
            const host::NumberText n = host::TextFormat::Int(points);
            const size_t len = std::min(n.view().size(), sizeof buf - 1);
            n.view().copy(buf + 1, len);
            text->SetText(std::string_view(buf, len + 1));
        }
    }
    // 5. Kill count.
    if (gm) gm->currentSessionShipsKilled += 1;
    // 6. Windows closed, no longer moving.
    isShootingA = isShootingB = isShootingCD = false;
    isMoving = false;
    // 7. Score.
    if (gm) gm->AddToScore(points);
    // 8. Lists cleared.
    actions.clear();
    movePathList.clear();
    lookPathList.clear();
    firstLoop = false;
    // 9. Dead in the wave; 10. the spawner checks the wave.
    LeaveWave();
    // 11. Back to the pool.
    PoolingSystemExtensions::DestroyAPS(&gameObject());
}

void EnemyEntity::LeaveWave() {
    GameManager* gm = GameManager::gManager;
    EnemySpawner* spawner = gm ? gm->enemySpawner : nullptr;
    host::Log& log = world().log();
    if (!spawner) {
        log.Error("!!! Enemy waves null!");
        return;
    }
    const EnemySpawner::MemberGoneReport report = spawner->MemberGone(myNumber);
    switch (report.flag) {
        case EnemySpawner::MemberFlag::Set:
            break;
        case EnemySpawner::MemberFlag::NoWaveList:
            log.Error("!!! Enemy waves null!");
            break;
        case EnemySpawner::MemberFlag::NoPlayingWave:
            log.Error(host::ComposeInto(errorText_, "!!!!!!! (", gameObject().name(),
                                        ") tried to die but spawner.currentwave dead is null!"));
            break;
        case EnemySpawner::MemberFlag::NoSuchFlag:
            log.Error(host::ComposeInto(errorText_, "(", gameObject().name(), ") tried to mark itself dead at index ",
                                        host::TextFormat::Int(myNumber), " but the current wave has ",
                                        host::TextFormat::Int(static_cast<int64_t>(report.flags)),
                                        " dead flags; nothing was marked."));
            break;
    }
}

void EnemyEntity::SetupZSorting(float f) {
    const int counter = GameManager::gManager ? GameManager::gManager->enemyCounter : 0;
    const int base = 4 * counter + static_cast<int>(f);
    for (host::SpriteRenderer* s : thrusterSprites)
        if (s) s->sortingOrder = base;
    if (bodySprite) bodySprite->sortingOrder = base + 1;
    for (host::SpriteRenderer* s : muzzleSprites)
        if (s) s->sortingOrder = base + 2;
    for (host::SpriteRenderer* s : gunSprites)
        if (s) s->sortingOrder = base + 3;
}

void EnemyEntity::RefreshCollider() {
    if (!col) return;
    col->SetEnabled(false);
    col->SetEnabled(true);
}
