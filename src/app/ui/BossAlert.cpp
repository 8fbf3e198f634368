/*
 * Watches the spawner's ships for an active boss and drives a timed warning banner and a health
 * bar from it. Each frame Update lets go of a boss whose object is inactive, then searches for one
 * if none is held, then sets the widgets. Releasing before searching lets a second boss be
 * announced in the same frame.
 */
#include "app/ui/BossAlert.h"

#include <algorithm>
#include <cmath>

#include "app/ui/FrontEnd.h"
#include "enemies/AllWaves.h"
#include "enemies/EnemyEntity.h"
#include "enemies/EnemySpawner.h"
#include "enemies/Wave.h"
#include "host/GameObject.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "host/World.h"

namespace {

constexpr float kPulsesPerSecond = 2.5f;

}  // namespace

void BossAlert::Start() {
    Show(banner, false);
    Show(healthBar, false);
}

// Null entries are skipped, and SetActive is called only on a change, since Update comes here
// every frame.
void BossAlert::Show(const std::vector<host::GameObject*>& widgets, bool on) {
    for (host::GameObject* o : widgets)
        if (o && o->activeSelf() != on) o->SetActive(on);
}

// Returns the first active boss in list order; another one present waits until the watched boss
// goes.
EnemyEntity* BossAlert::FindBoss() const {
    if (!spawner) return nullptr;
    for (host::GameObject* o : spawner->enemiesToDisable) {
        if (!o || !o->activeInHierarchy()) continue;
        auto* e = o->GetComponent<EnemyEntity>();
        if (e && e->boss) return e;
    }
    return nullptr;
}

void BossAlert::Update() {
    const float dt = world().time().deltaTime();
    // The boss leaves the watch as soon as its object goes (destroyed, or given back).
    if (boss_ && !boss_->gameObject().activeInHierarchy()) boss_ = nullptr;
    if (!boss_) {
        if ((boss_ = FindBoss())) {
            // The health at first sight counts as a full bar: 400 then and 100 now gives 0.25. The
            // floor of 1 keeps the division below from dividing by zero.
            full_ = std::max(boss_->localHealth, 1.0f);
            bannerLeft_ = bannerSeconds;
            pulse_ = 0.0f;
            // Named after the boss wave that brought it (the playing wave, when it is a boss pool's).
            const Wave* playing = spawner->currentWave >= 0 &&
                                          static_cast<size_t>(spawner->currentWave) < spawner->enemyWaves.size()
                                      ? spawner->enemyWaves[static_cast<size_t>(spawner->currentWave)]
                                      : nullptr;
            const bool bossWave = playing && spawner->allWaves &&
                                  std::find(spawner->allWaves->bossList.begin(), spawner->allWaves->bossList.end(),
                                            playing) != spawner->allWaves->bossList.end();
            const std::string& name = bossWave ? playing->name : boss_->gameObject().name();
            if (bannerName) bannerName->SetText(name);
            if (healthName) healthName->SetText(name);
            if (front) front->PlayCue(FrontEnd::Cue::BossWarning);
        }
    }
    // The banner, its warning pulsing, for its seconds.
    if (bannerLeft_ > 0.0f) bannerLeft_ = std::max(0.0f, bannerLeft_ - dt);
    Show(banner, bannerLeft_ > 0.0f);
    if (warning && bannerLeft_ > 0.0f) {
        pulse_ += dt;
        // Alpha swings between 0.3 and 1.0, one pulse every 0.4 seconds; at 0.2 seconds the cosine
        // is -1, giving 0.3.
        warning->color.a = 0.65f + 0.35f * std::cos(pulse_ * kPulsesPerSecond * 6.2831853f);
    }
    // The health bar while the boss lives.
    Show(healthBar, boss_ != nullptr);
    if (boss_ && health) health->SetValue(std::clamp(boss_->localHealth / full_, 0.0f, 1.0f));
}
