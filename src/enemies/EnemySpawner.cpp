#include "enemies/EnemySpawner.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/PoolKeys.h"
#include "core/PoolingSystem.h"
#include "core/PoolingSystemExtensions.h"
#include "enemies/AllWaves.h"
#include "enemies/Asteroid.h"
#include "enemies/EnemyEntity.h"
#include "enemies/Wave.h"
#include "host/GameObject.h"
#include "host/TextFormat.h"
#include "host/TextMesh.h"
#include "host/World.h"

namespace {

/// Where every asteroid member enters, whatever the spawner's own place.
constexpr host::Vec3 kAsteroidEntry{13.0f, 0.0f, 0.0f};
constexpr float kListStartDelay = 1.0f;

/// A take that gives nothing has been logged by the helper; the caller skips.
host::GameObject* Take(host::World& world, std::string_view key, host::Vec3 position) {
    return PoolingSystemExtensions::InstantiateOrWarn(world.log(), key, position, host::Quaternion::Identity());
}

/// A free copy placed at `position`, still inactive (the caller configures and enables it); null,
/// with the pool's warning, when there is none.
host::GameObject* TakeInactive(host::World& world, std::string_view key, host::Vec3 position) {
    host::GameObject* o = PoolingSystem::Instance ? PoolingSystem::Instance->GetPooledItem(key) : nullptr;
    if (!o) {
        world.log().Warning(host::Concat("No pooled object for key \"", key, "\"; skipped."));
        return nullptr;
    }
    o->transform().SetPosition(position);
    o->transform().SetRotation(host::Quaternion::Identity());
    return o;
}

}  // namespace

void EnemySpawner::Awake() {
    // Room for a few waves' members, so listing them does not grow the lists during play.
    enemiesToDisable.reserve(64);
    walking_.reserve(64);
    killing_.reserve(64);
    enemyWaves.reserve(16);
    // Each wave's flags, one per member, so that spawning a member never grows them.
    if (allWaves) {
        for (const auto* list : {&allWaves->easyList, &allWaves->hardList, &allWaves->bossList})
            for (Wave* w : *list)
                if (w) w->Dead.reserve(w->enemyTypes.size());
    }
}

void EnemySpawner::OnEnable() { SetupWaveList(); }

void EnemySpawner::Start() {
    // Room for every copy a wave member can be taken from (the pool makes its stock before this).
    if (PoolingSystem::Instance && allWaves) {
        size_t copies = 0;
        std::vector<std::string_view> keys;
        for (const auto* list : {&allWaves->easyList, &allWaves->hardList, &allWaves->bossList})
            for (const Wave* w : *list)
                if (w)
                    for (const std::string& key : w->enemyTypes)
                        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                            keys.push_back(key);
                            copies += PoolingSystem::Instance->Copies(key);
                        }
        enemiesToDisable.reserve(copies);
        walking_.reserve(copies);
        killing_.reserve(copies);
    }
    SetupWaveList();
    debugForceWave = false;
    if (debugAllWaves && tMesh) tMesh->gameObject().SetActive(true);
}

void EnemySpawner::SetupWaveList() {
    enemyWaves.clear();
    if (debugForceWave && forcedWave) enemyWaves.push_back(forcedWave);
    if (allWaves) {
        const auto append = [this](Wave* w) {
            if (!w) return;
            w->Dead.reserve(w->enemyTypes.size());
            enemyWaves.push_back(w);
        };
        if (debugAllWaves) {
            for (Wave* w : allWaves->easyList) append(w);
            for (Wave* w : allWaves->hardList) append(w);
            for (Wave* w : allWaves->bossList) append(w);
        } else {
            host::Chance& chance = world().chance();
            for (int i = 0; i < howManyWavesToAdd; ++i) append(allWaves->GetRandomEasyWave(chance));
            for (int i = 0; i < howManyWavesToAdd; ++i) append(allWaves->GetRandomHardWave(chance));
            append(allWaves->GetRandomBossWave(chance));
            append(allWaves->GetRandomEasyWave(chance));
        }
    }
    Invoke<&EnemySpawner::StartWave>(kListStartDelay);
}

void EnemySpawner::StartWave() {
    counting = true;
    timer = 0.0f;
}

Wave* EnemySpawner::PlayingWave() const {
    if (currentWave < 0 || static_cast<size_t>(currentWave) >= enemyWaves.size()) return nullptr;
    return enemyWaves[static_cast<size_t>(currentWave)];
}

void EnemySpawner::Update() {
    // Kill switch.
    if (killWave) {
        killWave = false;
        KillShipsInFlight();
    }

    // Spawning.
    if (!counting) return;
    timer += world().time().deltaTime();
    Wave* wave = PlayingWave();
    if (!wave) return;
    if (currentEnemy < 0 || static_cast<size_t>(currentEnemy) >= wave->enemyTypes.size()) {
        counting = false;
        return;
    }
    const size_t member = static_cast<size_t>(currentEnemy);
    if (member >= wave->intervals.size()) {
        // Data the loader refuses; a member without a time cannot be scheduled.
        world().log().Error(host::Concat("Wave \"", wave->name, "\": intervals has no entry for member ",
                                         host::TextFormat::Int(currentEnemy), "; skipped."));
        ++currentEnemy;
        return;
    }
    if (timer >= wave->intervals[member]) SpawnMember(*wave);
}

void EnemySpawner::KillShipsInFlight() {
    // Only ships still in flight die: asteroids have no death routine, and a ship that has left
    // flight (died, left at its list's end, or was returned) must not be rewarded again.
    // An entry still active is in flight (a ship that left is inactive or gone from the list).
    // Its own list: a death may end the wave, whose clear-all walks walking_.
    killing_.assign(enemiesToDisable.begin(), enemiesToDisable.end());
    for (size_t i = 0; i < killing_.size(); ++i) {
        host::GameObject* o = killing_[i];
        if (!o || !o->activeInHierarchy()) continue;
        if (EnemyEntity* ship = o->GetComponent<EnemyEntity>()) ship->Die();
    }
    killing_.clear();
}

void EnemySpawner::SpawnMember(Wave& wave) {
    const size_t member = static_cast<size_t>(currentEnemy);
    const std::string& key = wave.enemyTypes[member];
    const bool asteroid = Wave::IsAsteroidKey(key);
    if (!asteroid && member >= wave.enemyBehavors.size()) {
        // Data the loader refuses; a ship without a behaviour would never leave.
        world().log().Error(host::Concat("Wave \"", wave.name, "\": enemyBehavors has no entry for member ",
                                         host::TextFormat::Int(currentEnemy), "; skipped."));
        ++currentEnemy;
        return;
    }

    // A ship is given its behaviour while it is still in the pool's stock, so the one enable step
    // of its flight starts the actions of that behaviour (a fresh copy has none yet, and would
    // report an invalid behaviour and an empty action list first).
    host::GameObject* o = asteroid ? Take(world(), key, transform().position())
                                   : TakeInactive(world(), key, transform().position());
    if (!o) {
        // No flag for a member that never came, so its wave can still end.
        ++currentEnemy;
        return;
    }
    // A member reports its end at its flag, which is its position in the wave unless members the
    // pool could not give were skipped before it.
    const int flag = static_cast<int>(wave.Dead.size());
    enemiesToDisable.push_back(o);
    if (asteroid) {
        o->transform().SetPosition(kAsteroidEntry);
        o->SetActive(false);
        o->SetActive(true);
        if (Asteroid* a = o->GetComponent<Asteroid>()) {
            a->fatherAsteroid = true;
            a->myNumber = flag;
        }
    } else {
        EnemyEntity* ship = o->GetComponent<EnemyEntity>();
        if (ship) ship->behavior = wave.enemyBehavors[member];
        // Its enable step fetches the behaviour's actions and starts them.
        o->SetActive(true);
        if (ship) ship->myNumber = flag;
        if (GameManager::gManager) ++GameManager::gManager->enemyCounter;
        if (ship) ship->SetupZSorting(world().time().time());
    }
    wave.Dead.push_back(false);
    ++currentEnemy;
}

bool EnemySpawner::CheckIfWaveEnded() const {
    const Wave* wave = PlayingWave();
    if (!wave) return false;
    for (bool dead : wave->Dead)
        if (!dead) return false;
    return true;
}

void EnemySpawner::WaveCheck() {
    if (!CheckIfWaveEnded()) return;
    SetAllDead(false, 0);
    ++currentWave;
    if (const Wave* next = PlayingWave(); next && tMesh) tMesh->SetText(next->name);
    if (static_cast<size_t>(currentWave) + 1 < enemyWaves.size()) {
        // The next wave starts at once.
        counting = true;
        timer = 0.0f;
        currentEnemy = 0;
        return;
    }
    // The list's last wave is never played: a new list, and StartWave one second later.
    DestroyAllEnemies();
    SetupWaveList();
    currentWave = 0;
    currentEnemy = 0;
}

EnemySpawner::MemberGoneReport EnemySpawner::MemberGone(int member) {
    MemberGoneReport report{MemberFlag::Set, 0};
    if (enemyWaves.empty()) {
        report.flag = MemberFlag::NoWaveList;
    } else if (Wave* wave = PlayingWave(); !wave) {
        report.flag = MemberFlag::NoPlayingWave;
    } else {
        report.flags = wave->Dead.size();
        if (member >= 0 && static_cast<size_t>(member) < wave->Dead.size())
            wave->Dead[static_cast<size_t>(member)] = true;
        else
            report.flag = MemberFlag::NoSuchFlag;
    }
    WaveCheck();
    return report;
}

void EnemySpawner::SetAllDead(bool, int) {
    for (Wave* w : enemyWaves)
        if (w) w->Dead.clear();
}

void EnemySpawner::DestroyAllEnemies() {
    // Walk a taken list: a returned object's disable hook may edit enemiesToDisable.
    walking_.swap(enemiesToDisable);
    enemiesToDisable.clear();
    for (host::GameObject* o : walking_) PoolingSystemExtensions::DestroyAPS(o);
    walking_.clear();
}

void EnemySpawner::Spawn(std::string_view s) {
    world().log().Info(host::Concat("Spawninig ", host::TextFormat::Float(world().time().time())));
    using Size = Asteroid::ASTEROIDSIZE;
    struct Entry {
        std::string_view shortKey;
        std::string_view templateKey;
        std::optional<Size> asteroidSize;
    };
    static constexpr Entry kTable[] = {
        {"ast_small", pool_keys::kAsteroid, Size::small},   {"ast_medium", pool_keys::kAsteroid, Size::medium},
        {"ast_large", pool_keys::kAsteroid, Size::large},   {"inc_small", pool_keys::kIncEnemySmall, std::nullopt},
        {"inc_medium", pool_keys::kIncEnemyMedium, std::nullopt}, {"inc_large", pool_keys::kIncEnemyLarge, std::nullopt},
        {"inc_boss", pool_keys::kIncEnemyBoss, std::nullopt},
    };
    for (const Entry& e : kTable) {
        if (e.shortKey != s) continue;
        host::GameObject* o = Take(world(), e.templateKey, transform().position());
        if (!o) return;
        // The asteroid's enable step has already run with its previous size.
        if (e.asteroidSize)
            if (Asteroid* a = o->GetComponent<Asteroid>()) a->size = *e.asteroidSize;
        enemiesToDisable.push_back(o);
        return;
    }
}

void EnemySpawner::RestartForRun() {
    DestroyAllEnemies();
    SetAllDead(false, 0);
    counting = true;
    currentWave = 0;
    currentEnemy = 0;
    timer = 0.0f;
}

void EnemySpawner::StopForGameOver() {
    counting = false;
    currentWave = 0;
    currentEnemy = 0;
    SetAllDead(false, currentWave);
    DestroyAllEnemies();
}
