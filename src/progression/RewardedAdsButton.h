#pragma once
// A self-contained rewarded advert button: clickable while its placement is ready, it shows the
// placement when clicked and raises OnAdWatched, OnAdSkip or OnAdFailed when that advert ends.
// It handles only the results of its own placement, and only of adverts it showed itself (an
// advert shown by another controller raises nothing here; an advert of its own that ends in an
// error raises nothing and leaves nothing pending), and stays unclickable from its click until the
// placement is ready again.
//
// It listens to the advertising service from its first frame until it is destroyed. `myButton`
// is an editor value (non-owning) and may be missing; the events are bound at set-up.

#include <string>
#include <string_view>

#include "host/Advertising.h"
#include "host/Behaviour.h"
#include "host/Event.h"

namespace host {
class Button;
}

class RewardedAdsButton : public host::BehaviourOf<RewardedAdsButton>, public host::AdvertisingListener {
public:
    /// The service's game identifier (a setting of the designer data).
    std::string gameId;
    host::Button* myButton = nullptr;
    /// The placement this button shows (the service's default placement, from the designer data).
    std::string myPlacementId;
    host::Event<> OnAdWatched;
    host::Event<> OnAdSkip;
    host::Event<> OnAdFailed;

    /// Shows the placement, then hides the banner.
    void ShowRewardedVideo();

    void OnAdReady(std::string_view placementId) override;
    void OnAdStarted(std::string_view placementId) override;
    void OnAdFinished(std::string_view placementId, host::ShowResult result) override;
    void OnAdError(std::string_view message) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    /// This button showed an advert whose result has not come yet.
    bool awaitingResult_ = false;
};
