#include "presentation/CoinsEarnedMk3.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/Text.h"
#include "host/World.h"
#include "presentation/BarCaption.h"

namespace {

/// How fast the rate grows while a phase runs, in bar units per second per second.
constexpr float kRateRamp = 50.0f;

void Show(host::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

/// A bar's caption: its value cut toward zero against its total.
void Caption(host::Text* text, const host::Slider& bar, std::string_view unit) {
    bar_caption::Write(text, static_cast<int>(bar.value()), unit.empty() ? "/" : "u/", bar.maxValue(), unit);
}

}  // namespace

void CoinsEarnedMk3::Progress(const char* line) {
    if (debug) world().log().Info(line);
}

void CoinsEarnedMk3::StartCount() {
    Progress("Start counting");

    // A count left mid-dump by an earlier activation does not carry over, and nothing of the
    // previous run's reward shows while this one counts.
    emptying = false;
    counted_ = false;
    if (dumpText) dumpText->SetText("");

    // Bars back to 0, totals from the run's counters. A run whose counters were already credited
    // by an earlier run end counts nothing.
    stage = 0;
    Enemies().SetValue(0.0f);
    Travel().SetValue(0.0f);
    Coins().SetValue(0.0f);
    GameManager* gm = GameManager::gManager;
    const bool counts = gm && !gm->runCredited;
    Enemies().SetMaxValue(counts ? static_cast<float>(gm->currentSessionShipsKilled) : 0.0f);
    Travel().SetMaxValue(counts ? std::floor(gm->currentSessionDistanceTraveled) : 0.0f);
    Coins().SetMaxValue(counts ? static_cast<float>(gm->currentSessionCoinsCollected) : 0.0f);

    completedEnemies = false;
    completedTravel = false;
    completedCoins = false;

    countEnemies = Enemies().maxValue() != 0.0f;
    Show(noEnemiesDestroyed, !countEnemies);
    if (countEnemies) {
        Caption(enemiesDestroyedT, Enemies(), "");
    } else {
        if (enemiesDestroyedT) enemiesDestroyedT->SetText("");
        stage = 1;
    }

    countTravel = Travel().maxValue() != 0.0f;
    Show(noTravelDistance, !countTravel);
    if (countTravel) Caption(travelDistanceT, Travel(), "u");
    else if (travelDistanceT) travelDistanceT->SetText("");

    countCoins = Coins().maxValue() != 0.0f;
    Show(noCoinsCollected, !countCoins);
    if (countCoins) Caption(coinsCollectedT, Coins(), "");
    else if (coinsCollectedT) coinsCollectedT->SetText("");

    Dump().SetValue(0.0f);
    Dump().SetMaxValue(Enemies().maxValue() + Travel().maxValue() + Coins().maxValue());

    // The whole reward of the run, on top of the coins already picked up one by one.
    reward_ = static_cast<int>(Dump().maxValue());
    if (gm) gm->coins += reward_;

    localFillRate = fillRate;
    if (stage == 0) Progress("Filling up Enemies Destroyed bar.");
    if (aSource) aSource->Play();
    filling = true;
}

float CoinsEarnedMk3::CounterPitch(float rate) {
    constexpr float kSlowest = 0.8f, kFastest = 2.0f, kPerUnit = 1.0f / 40.0f;
    return std::clamp(kSlowest + std::max(rate, 0.0f) * kPerUnit, kSlowest, kFastest);
}

void CoinsEarnedMk3::Update() {
    const float dt = world().time().deltaTime();
    if (filling) Fill(dt);
    // The dump phase starts in the very frame in which the coins bar fills.
    if (emptying) Drain(dt);
    if (aSource) aSource->pitch = CounterPitch(localFillRate);
}

void CoinsEarnedMk3::Fill(float dt) {
    localFillRate += dt * kRateRamp;
    const float step = dt * localFillRate;

    // Enemies.
    if (stage == 0 && countEnemies) {
        Enemies().SetValue(Enemies().value() + step);
        Caption(enemiesDestroyedT, Enemies(), "");
        if (Enemies().value() >= Enemies().maxValue()) {
            completedEnemies = true;
            localFillRate = fillRate;
            if (countTravel) {
                Progress("Filling up travel distance bar.");
                stage = 1;
            } else {
                Progress("Skipping to coins.");
                stage = 2;
            }
        }
    }

    // Distance.
    if (stage == 1) {
        if (!countTravel) {
            stage = 2;
        } else {
            Travel().SetValue(Travel().value() + dt * localFillRate);
            Caption(travelDistanceT, Travel(), "u");
            if (Travel().value() >= Travel().maxValue()) {
                completedTravel = true;
                localFillRate = fillRate;
                if (countCoins) {
                    Progress("Filling up coins collected bar.");
                    stage = 2;
                } else {
                    Progress("No Coins to count. Done filling.");
                    stage = 0;
                    completedCoins = true;
                    filling = false;
                    EndCount();
                }
            }
        }
    }

    // Coins.
    if (stage == 2 && filling) {
        if (countCoins) {
            Coins().SetValue(Coins().value() + dt * localFillRate);
            Caption(coinsCollectedT, Coins(), "");
            if (Coins().value() >= Coins().maxValue()) {
                filling = false;
                localFillRate = fillRate;
                Progress("Done filling. Emptying.");
                stage = 0;
                completedCoins = true;
                emptying = true;
            }
        } else if (countEnemies) {
            // Enemies but neither distance nor coins: the fill ends here, as with no coins.
            Progress("No Coins to count. Done filling.");
            stage = 0;
            completedCoins = true;
            filling = false;
            EndCount();
        }
    }

    if (filling && !countEnemies && !countTravel && !countCoins) {
        Progress("Nothing to count...");
        filling = false;
        EndCount();
    }
}

void CoinsEarnedMk3::Drain(float dt) {
    localFillRate += dt * kRateRamp;
    bar_caption::Write(dumpText, static_cast<int>(Dump().value()));
    const float step = dt * localFillRate;
    // The dump bar takes the full step even when the draining bar had less left.
    const auto drain = [&](host::Slider& bar) {
        bar.SetValue(bar.value() - step);
        Dump().SetValue(Dump().value() + step);
        return bar.value() <= 0.0f;
    };
    if (stage == 0 && drain(Coins())) stage = 1;
    if (stage == 1 && drain(Travel())) stage = 2;
    if (stage == 2 && drain(Enemies())) {
        stage = 0;
        emptying = false;
        EndCount();
    }
}

void CoinsEarnedMk3::EndCount() {
    // A count that ends without a dump phase shows its reward as one that drained does.
    Dump().SetValue(Dump().maxValue());
    bar_caption::Write(dumpText, reward_);
    counted_ = true;
    if (aSource) aSource->Stop();
}
