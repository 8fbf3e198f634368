#pragma once
// The older advert controller: it initialises the advertising service a second after it comes
// up, shows placements and reports on the debug read-out and the log. It never listens to the
// service, so it learns of no result and pays nothing.
//
// Pointers are editor values (non-owning; a missing one is skipped).
// No shipped scene places it: the game scene's adverts go through AdManager. It is meant for a
// scene that only needs the service started and a placement shown (a test scene, a kiosk build).

#include <string>
#include <string_view>

#include "host/Behaviour.h"

namespace host {
class Button;
class GameObject;
class Text;
}  // namespace host

class InitializeAds : public host::BehaviourOf<InitializeAds> {
public:
    /// The service's game identifier (a setting of the designer data).
    std::string gameId;
    int coinPerAdAfterRun = 50;
    host::GameObject* adsPanel = nullptr;  ///< not used
    host::GameObject* errorPanel = nullptr;
    host::Text* errorText = nullptr;
    int count = 0;                       ///< not used
    host::Button* adButton = nullptr;    ///< not used by the operations
    bool testMode = true;

    /// Initialises the service when it is supported and not yet initialised.
    void StartAdProcess();
    void InitAds();
    void CheckIfAdInit();
    /// Shows `placementId` when it is ready, otherwise the error panel.
    void ShowRewardedVideo(std::string_view placementId);
    /// Shows the service's default placement.
    void ShowAds();
    void ShowErrorText(std::string_view text);

protected:
    void Start() override;

private:
    void Report(std::string_view line);
};
