#pragma once
// The advert controller of the results screen: initialises the advertising service, shows a
// rewarded placement on request and pays `coinPerAdAfterRun` coins for a coins advert watched to
// the end. Each step is reported on the debug read-out.
//
// A finished coins advert pays only while today's count is under the game manager's daily limit;
// it is counted (AdWatched, which also starts the cooldown) in the same step and saved once, so
// no extra wiring may call AdWatched for it. The advert button is unclickable from the moment a
// coins advert is shown until the placement is ready again.
//
// The controller listens to the service from its first frame until it is destroyed. Pointers are
// editor values (non-owning; a missing one is skipped).

#include <string>
#include <string_view>

#include "host/Advertising.h"
#include "host/Behaviour.h"

namespace host {
class Button;
class GameObject;
class Text;
}  // namespace host

class AdManager : public host::BehaviourOf<AdManager>, public host::AdvertisingListener {
public:
    /// The service's game identifier (a setting of the designer data).
    std::string gameId;
    bool testMode = false;
    int coinPerAdAfterRun = 50;
    host::GameObject* adsPanel = nullptr;  ///< not used by the controller
    host::GameObject* errorPanel = nullptr;
    host::Text* errorText = nullptr;
    /// Initialisations started by this controller.
    int count = 0;
    /// The rewarded placement that pays coins (a setting of the designer data).
    std::string placementIdCoinsAfterRun;
    host::Button* coinsAfterRunAdButton = nullptr;

    /// Registers as the service's listener (whenever it is supported) and initialises it when it
    /// is not yet initialised; once per controller.
    void TryToInitializeAds();
    void CheckIfAdInitialized();
    void AdsReadyDebug();
    /// Shows `placementId` when it is ready.
    void ShowRewardedVideo(std::string_view placementId);

    void OnAdReady(std::string_view placementId) override;
    void OnAdStarted(std::string_view placementId) override;
    void OnAdFinished(std::string_view placementId, host::ShowResult result) override;
    void OnAdError(std::string_view message) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Overlay(std::string_view line);
    void ShowError(std::string_view message);
};
