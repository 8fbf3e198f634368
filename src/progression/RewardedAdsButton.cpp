#include "progression/RewardedAdsButton.h"

#include "host/Button.h"
#include "host/TextFormat.h"
#include "host/World.h"

void RewardedAdsButton::Start() {
    host::Advertising& ads = world().advertising();
    if (myButton) {
        myButton->interactable = ads.IsReady(myPlacementId);
        myButton->onClick.AddListener([this] { ShowRewardedVideo(); });
    }
    ads.AddListener(this);
    ads.Initialize(gameId, true);
}

void RewardedAdsButton::OnDestroy() { world().advertising().RemoveListener(this); }

void RewardedAdsButton::ShowRewardedVideo() {
    host::Advertising& ads = world().advertising();
    // No second press while this advert runs: the button comes back when the placement is ready.
    if (myButton) myButton->interactable = false;
    awaitingResult_ = true;
    ads.Show(myPlacementId);
    ads.HideBanner();
}

void RewardedAdsButton::OnAdReady(std::string_view placementId) {
    if (placementId == myPlacementId && myButton) myButton->interactable = true;
}

void RewardedAdsButton::OnAdStarted(std::string_view /*placementId*/) {}

void RewardedAdsButton::OnAdFinished(std::string_view placementId, host::ShowResult result) {
    // Only this button's own advert: one shown by another controller, even of the same
    // placement, is not this button's to report (it would pay or count twice).
    if (placementId != myPlacementId || !awaitingResult_) return;
    awaitingResult_ = false;
    host::Advertising& ads = world().advertising();
    switch (result) {
        case host::ShowResult::Finished:
            world().log().Info("Finished");
            ads.ShowBanner(myPlacementId);
            OnAdWatched.Invoke();
            break;
        case host::ShowResult::Skipped:
            world().log().Info("Skipped");
            ads.ShowBanner(myPlacementId);
            OnAdSkip.Invoke();
            break;
        case host::ShowResult::Failed:
            world().log().Warning("The ad did not finish due to an error.");
            ads.ShowBanner(myPlacementId);
            OnAdFailed.Invoke();
            break;
    }
}

void RewardedAdsButton::OnAdError(std::string_view message) {
    // The service reports an error instead of a result for the advert it was showing (it shows one
    // at a time): this button's advert, if it showed one, has ended and will send nothing more.
    awaitingResult_ = false;
    world().log().Info(host::Concat("Error: ", message));
}
