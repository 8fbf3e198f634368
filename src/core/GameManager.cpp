#include "core/GameManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/PoolKeys.h"
#include "core/PoolingSystem.h"
#include "core/PoolingSystemExtensions.h"
#include "enemies/EnemySpawner.h"
#include "host/AudioSource.h"
#include "host/Mathf.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "host/Toggle.h"
#include "host/Transform.h"
#include "host/World.h"
#include "player/PlayerShip.h"
#include "presentation/CoinsEarnedMk3.h"
#include "presentation/SettingsMenu.h"
#include "presentation/UIController.h"
#include "progression/Daily.h"

namespace {

constexpr float kPausedTimeScale = 0.0001f;

// Star streaks stretch from x scale 2 at world speed 0.1 to 30 at speed 5 and above.
constexpr float kStreakSlowSpeed = 0.1f;
constexpr float kStreakFastSpeed = 5.0f;
constexpr float kStreakShortScale = 2.0f;
constexpr float kStreakLongScale = 30.0f;
constexpr float kStreakHeight = 2.0f;

void SetNumber(host::Text* text, int value) {
    if (text) text->SetText(host::TextFormat::Int(value));
}

/// Shows a formatted number followed by a short suffix, without building a string.
void SetNumber(host::Text* text, const host::NumberText& number, std::string_view suffix) {
    if (!text) return;
    char shown[64];
    const std::string_view digits = number.view();
    const size_t n = std::min(digits.size(), sizeof(shown) - suffix.size());
    std::memcpy(shown, digits.data(), n);
    std::memcpy(shown + n, suffix.data(), suffix.size());
    text->SetText(std::string_view(shown, n + suffix.size()));
}

}  // namespace

GameManager::~GameManager() {
    if (gManager == this) gManager = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Host steps

void GameManager::Awake() {
    if (gManager == nullptr) {
        world().log().Info("Game Manager null. Assigning");
        gameObject().DontDestroyOnLoad();
        gManager = this;
    } else if (gManager != this) {
        // A second manager (the first scene loaded again) removes itself at the end of the frame.
        world().Destroy(gameObject());
    }
    // The duplicate too: it still fixes the orientation and loads before it goes.
    world().screen().orientation = host::ScreenOrientation::LandscapeLeft;
    Load();
}

void GameManager::Start() {
    musicCounting = true;
    logLine_.reserve(64);
    // Room for every coin of the pool's stock (the pool makes it before this runs), so dropping
    // and returning coins never grows the lists.
    if (PoolingSystem::Instance) {
        const size_t coins = PoolingSystem::Instance->Copies(pool_keys::kCoin);
        coinsToDisable.reserve(coins);
        coinsReturning_.reserve(coins);
    }
}

void GameManager::Update() {
    const float dt = world().time().deltaTime();

    // Advert cooldown.
    if (countingAdTimer) {
        adCooldownTimer += dt;
        if (adCooldownTimer > cooldownBetweenAds) {
            countingAdTimer = false;
            canWatchAds = true;
            adCooldownTimer = 0.0f;
        }
    }

    // Difficulty ramp, without an upper bound during a run.
    if (difficultyCounting) shipDifficultyMultiplier += shipDifficultyMultiplierIncreaseRate * dt;

    // Music start delay. The flag stays set, so the source is enabled again every frame.
    if (musicCounting) {
        musicTimer -= dt;
        if (musicTimer < 0.0f) {
            musicTimer = 0.0f;
            EnableASource();
        }
    }

    // Distance, shown as "12.50au".
    if (currentSessionDistanceCounting) {
        currentSessionDistanceTraveled += dt * worldSpeed;
        SetNumber(distanceDisplay, host::TextFormat::Fixed(currentSessionDistanceTraveled, 2), "au");
    }

    // Star streaks.
    float streak = kStreakShortScale;
    if (worldSpeed > kStreakSlowSpeed) {
        const float t = (worldSpeed - kStreakSlowSpeed) / (kStreakFastSpeed - kStreakSlowSpeed);
        streak = host::Mathf::Lerp(kStreakShortScale, kStreakLongScale, t);
    }
    const host::Vec3 streakScale{streak, kStreakHeight, 0.0f};
    if (frontStarA) frontStarA->SetLocalScale(streakScale);
    if (frontStarB) frontStarB->SetLocalScale(streakScale);

    // Debug kill, in every phase, in developer mode only.
    if (debugKeys && world().input().GetKeyDown(host::Key::Backspace) && playerScript) playerScript->Die();
}

void GameManager::OnDestroy() {
    if (gManager == this) gManager = nullptr;
}

void GameManager::OnApplicationQuit() {
    world().log().Info("Quitting...");
    Save();
}

// ---------------------------------------------------------------------------------------------
// Run flow

void GameManager::StartGame() {
    UpdateAllCoinDisplays();
    shipDifficultyMultiplier = 1.0f;
    difficultyCounting = true;
    PlaySFX(pool_keys::kAudioStart, 1.0f, 1.0f);
}

void GameManager::SetupGame() {
    if (settingsMenu) settingsMenu->menu = false;
    // Kills and the spawn counter carry over; the return to the menu clears them.
    currentSessionShipScore = 0;
    currentSessionDistanceTraveled = 0.0f;
    currentSessionCoinsCollected = 0;
    currentSessionDistanceCounting = true;
    runCredited = false;
    if (playerScript) playerScript->SetupShip();
    if (enemySpawner) enemySpawner->RestartForRun();
    if (panelGoDark) panelGoDark->SetActive(false);
    if (playerDeathExplosion) playerDeathExplosion->SetActive(false);
    // The ship's activation refills its hull and shield.
    if (playerShip) playerShip->SetActive(true);
    if (enemySpawner) enemySpawner->counting = true;
}

void GameManager::GameOver(bool coinsEarned) {
    difficultyCounting = false;
    shipDifficultyMultiplier = 1.0f;
    currentSessionDistanceCounting = false;

    // The tally counts the run and credits its reward as it is activated; a second run end
    // without a new run (the debug kill on the results screen) credits nothing.
    const bool credit = !runCredited;
    if (coinsEarned && coinsEarned3) coinsEarned3->gameObject().SetActive(true);
    runCredited = true;

    // Coins still in flight go back to the pool.
    std::swap(coinsReturning_, coinsToDisable);
    for (size_t i = 0; i < coinsReturning_.size(); ++i) {
        world().log().Info(host::ComposeInto(logLine_, "-=== Destroy coin ", host::TextFormat::Int(static_cast<int64_t>(i))));
        PoolingSystemExtensions::DestroyAPS(coinsReturning_[i]);
    }
    coinsReturning_.clear();
    coinsToDisable.clear();

    if (credit) AddDailyProgress("distance", static_cast<int>(currentSessionDistanceTraveled));
    Save();
}

void GameManager::SetPause(bool b) {
    world().log().Info("Set pause...");
    if (b) {
        world().log().Info("Pausing...");
        world().time().SetTimeScale(kPausedTimeScale);
        if (!paused_) {
            storedWorldspeed = worldSpeed;
            worldSpeed = 0.0f;
            paused_ = true;
        }
    } else {
        world().log().Info("Resuming...");
        world().time().SetTimeScale(1.0f);
        worldSpeed = storedWorldspeed;
        paused_ = false;
    }
}

void GameManager::ResumeGame() {
    world().log().Info("Resuming...");
    world().time().SetTimeScale(1.0f);
    worldSpeed = storedWorldspeed;
    paused_ = false;
}

void GameManager::PlaySFX(std::string_view s, float minPitch, float maxPitch) {
    host::GameObject* sound = PoolingSystemExtensions::InstantiateOrWarn(
        world().log(), s, transform().position(), host::Quaternion::Identity());
    if (!sound) return;
    if (auto* source = sound->GetComponent<host::AudioSource>())
        source->pitch = world().chance().Range(minPitch, maxPitch);
}

// ---------------------------------------------------------------------------------------------
// Counters and displays

void GameManager::AddToScore(int HowMuch) {
    currentSessionShipScore += HowMuch;
    SetNumber(scoreText, currentSessionShipScore);
}

void GameManager::AddShipKilled(int HowMuch) { currentSessionShipsKilled += HowMuch; }

void GameManager::AddToCoins(int howMany) {
    coins += howMany;
    Save();
}

void GameManager::NotifyAquiredCoins(int i) {
    if (!coinNotificationPopUp) return;
    SetNumber(coinNotificationPopUp, host::TextFormat::Int(i), "!");
    // Switching the parent off and on restarts the pop-up's appearance.
    if (host::GameObject* popUp = coinNotificationPopUp->gameObject().parent()) {
        popUp->SetActive(false);
        popUp->SetActive(true);
    }
}

void GameManager::UpdateAllCoinDisplays() {
    SetNumber(coinsMainMenu, coins);
    SetNumber(coinsInGame, coins);
    SetNumber(scoreText, score);
}

void GameManager::UpdateUIInformation() {
    if (uiScript) uiScript->UpdateAll();
    if (settingsMenu) settingsMenu->UpdateSettings();
}

void GameManager::ClearPreviousSessionInfo() {
    enemyCounter = 0;
    currentSessionDistanceTraveled = 0.0f;
    currentSessionCoinsCollected = 0;
    currentSessionShipScore = 0;
    currentSessionShipsKilled = 0;
}

void GameManager::EnableASource() {
    if (musicAsource) musicAsource->SetEnabled(true);
}

void GameManager::CheckCheat() {
    if (godModeToggle) godMode = godModeToggle->isOn();
}

void GameManager::DebugSomething(std::string_view text) { world().log().Info(text); }

// ---------------------------------------------------------------------------------------------
// Daily progress

void GameManager::AddDailyProgress(std::string_view tag, int amount, DailyTagSource source) {
    const auto counts = [&](const std::optional<std::string>& slotTag, const Daily* record) {
        if (source == DailyTagSource::BoundRecords) return record != nullptr && record->tag == tag;
        return slotTag.has_value() && *slotTag == tag;
    };
    const auto add = static_cast<float>(amount);
    if (counts(daily1Tag, daily1)) daily1Progress += add;
    if (counts(daily2Tag, daily2)) daily2Progress += add;
    if (counts(daily3Tag, daily3)) daily3Progress += add;
}
