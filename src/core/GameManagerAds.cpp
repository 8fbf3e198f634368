// The game manager's side of rewarded adverts: the daily limit, the cooldown and the way back to
// the menu. The cooldown itself is counted by the frame step.
#include "core/GameManager.h"
#include "host/GameObject.h"
#include "presentation/CoinsEarnedMk3.h"

void GameManager::AdWatched() {
    countingAdTimer = true;
    canWatchAds = false;
    ++adsWatchedToday;
}

void GameManager::TryOpenAdsScreen() {
    if (adsWatchedToday >= dailyAdLimit || !canWatchAds) {
        EndAd();
        return;
    }
    if (adScreen) adScreen->SetActive(true);
}

void GameManager::EndAd() {
    if (menu) menu->SetActive(true);
    if (game) game->SetActive(false);
    if (coinsEarned3) coinsEarned3->gameObject().SetActive(false);
    UpdateAllCoinDisplays();
    if (adScreen) adScreen->SetActive(false);
    CheckDailyChestAnim();
    enemyCounter = 0;
    currentSessionDistanceTraveled = 0.0f;
    currentSessionCoinsCollected = 0;
    currentSessionShipScore = 0;
    currentSessionShipsKilled = 0;
}
