/*
 * Takes a rewarded advert from start-up to payout. Start registers this object with the
 * advertising service, whose ready event makes the button clickable; ShowRewardedVideo then starts
 * the advert, and the service reports the outcome to OnAdFinished, the one place that adds coins.
 * The coins path compares the placement with placementIdCoinsAfterRun, so another placement can be
 * shown but pays nothing. Progress goes to the debug read-out through Overlay, and failures go to
 * the error panel.
 */
#include "progression/AdManager.h"

#include "core/GameManager.h"
#include "host/Button.h"
#include "host/GameObject.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "host/World.h"
#include "progression/RealDebug.h"

void AdManager::Overlay(std::string_view line) {
    // Both the manager and its read-out may be absent; the line is then dropped and the advert
    // flow carries on.
    if (GameManager::gManager && GameManager::gManager->rDebug) GameManager::gManager->rDebug->AddText(line);
}

void AdManager::ShowError(std::string_view message) {
    if (errorText) errorText->SetText(message);
    if (errorPanel) errorPanel->SetActive(true);
}

void AdManager::Start() {
    count = 0;
    TryToInitializeAds();
}

void AdManager::OnDestroy() {
    // The service was given a pointer to this object, so it has to be withdrawn before the object
    // goes, or a later event would call into a destroyed listener.
    world().advertising().RemoveListener(this);
}

void AdManager::TryToInitializeAds() {
    // A second call would register the listener and schedule the check again. An unsupported
    // service returns before the count goes up, so a later call may still try.
    if (count > 0) return;
    host::Advertising& ads = world().advertising();
    Overlay("<color=green>(AD)Trying to initialize ads... </color>");
    Overlay(host::Concat("<color=green>(AD)Ad supported? ", host::TextFormat::Bool(ads.isSupported()), " </color>"));
    Overlay(host::Concat("<color=green>(AD)Ad already initialized? ", host::TextFormat::Bool(ads.isInitialized()),
                         " </color>"));
    if (!ads.isSupported()) {
        Overlay("<color=green>(AD) Not initialized.</color>");
        return;
    }
    // Listen even when someone else initialised the service first (a second load of the scene,
    // the advert button), or finished adverts would never pay.
    ads.AddListener(this);
    if (ads.isInitialized()) {
        Overlay("<color=green>(AD) Already initialized, listening.</color>");
        // Its ready event may have gone out before this controller listened.
        if (coinsAfterRunAdButton && ads.IsReady(placementIdCoinsAfterRun)) coinsAfterRunAdButton->interactable = true;
    } else {
        Overlay("<color=green>(AD)Initializing... </color>");
        // The listener is registered before this call, so a ready event raised during
        // initialisation is not missed.
        ads.Initialize(gameId, testMode);
        Overlay("<color=green>(AD)Checking... </color>");
    }
    // Reports the state a second later, when an initialisation that takes time may have finished;
    // the check itself changes nothing.
    Invoke<&AdManager::CheckIfAdInitialized>(1.0f);
    ++count;
}

void AdManager::CheckIfAdInitialized() {
    Overlay(host::Concat("<color=green>(AD)Is Ad initialized? ", host::TextFormat::Bool(world().advertising().isInitialized()),
                         " </color>"));
}

void AdManager::AdsReadyDebug() {
    Overlay(host::Concat("<color=green>(AD)Ads Ready?",
                         host::TextFormat::Bool(world().advertising().IsReady(placementIdCoinsAfterRun)), " </color>"));
}

void AdManager::ShowRewardedVideo(std::string_view placementId) {
    host::Advertising& ads = world().advertising();
    Overlay("<color=green>(AD) Trying to show ad...</color>");
    // Returns before the button is touched, so a refused request leaves it as it was.
    if (!ads.IsReady(placementId)) {
        Overlay("<color=green>(AD) Ads not ready!</color>");
        return;
    }
    Overlay(host::Concat("<color=green>(AD) Showing rewarded video ad: ", placementId, "</color>"));
    // No second press while this advert runs: the button comes back when the placement is ready.
    if (placementId == placementIdCoinsAfterRun && coinsAfterRunAdButton) coinsAfterRunAdButton->interactable = false;
    // Comes after the button is switched off, so that a ready event raised from within Show would
    // still be able to switch it back on.
    ads.Show(placementId);
}

void AdManager::OnAdReady(std::string_view placementId) {
    // Another placement becoming ready must not enable the coins button.
    if (placementId != placementIdCoinsAfterRun) return;
    Overlay(host::Concat("<color=green>(AD)", placementId, " ready.</color>"));
    if (coinsAfterRunAdButton) coinsAfterRunAdButton->interactable = true;
}

void AdManager::OnAdStarted(std::string_view /*placementId*/) { Overlay("<color=green>(AD) Ad started.</color>"); }

void AdManager::OnAdFinished(std::string_view placementId, host::ShowResult result) {
    world().log().Info("Test");
    switch (result) {
        // An error is shown for whichever placement failed, while a skipped advert gets no more
        // than a debug line.
        case host::ShowResult::Failed: ShowError("The ad did not finish due to an error."); break;
        case host::ShowResult::Skipped:
            if (placementId == placementIdCoinsAfterRun) Overlay("<color=green>(AD) Ad skipped!</color>");
            break;
        case host::ShowResult::Finished: {
            GameManager* gm = GameManager::gManager;
            // Without a game manager there is no balance to pay into, so the result is dropped.
            if (placementId != placementIdCoinsAfterRun || !gm) break;
            // The limit holds on the paying side too: an offer left open pays no more than it.
            if (gm->adsWatchedToday >= gm->dailyAdLimit) {
                Overlay("<color=green>(AD) Daily ad limit reached, no coins.</color>");
                break;
            }
            // Reached while the count is below the limit: with a limit of 5, a count of 4 pays and
            // a count of 5 does not. At the default of 50 coins, a balance of 120 becomes 170.
            gm->coins += coinPerAdAfterRun;
            gm->AdWatched();
            // Saves after both the coins and the count have changed, so the stored state does not
            // hold one without the other.
            gm->Save();
            Overlay(host::Concat("<color=green>Ad watched! Got", host::TextFormat::Int(coinPerAdAfterRun),
                                 " coins.</color>"));
            gm->NotifyAquiredCoins(coinPerAdAfterRun);
            // Runs once the balance is final, so the displays show the amount with the reward
            // included.
            gm->UpdateAllCoinDisplays();
            break;
        }
    }
}

void AdManager::OnAdError(std::string_view message) { ShowError(message); }
