/*
 * Starts the advertising service after a delay and shows placements on request, without waiting
 * for any outcome. Start schedules StartAdProcess, which calls InitAds and schedules one later
 * status check. Report sends each status line to the debug read-out, if there is one, and to the
 * log.
 */
#include "progression/InitializeAds.h"

#include "core/GameManager.h"
#include "host/Advertising.h"
#include "host/GameObject.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "host/World.h"
#include "progression/RealDebug.h"

void InitializeAds::Report(std::string_view line) {
    if (GameManager::gManager && GameManager::gManager->rDebug) GameManager::gManager->rDebug->AddText(line);
    world().log().Info(line);
}

// The second's delay lets another controller initialise the service first, in which case
// StartAdProcess finds it done and stops.
void InitializeAds::Start() { Invoke<&InitializeAds::StartAdProcess>(1.0f); }

void InitializeAds::StartAdProcess() {
    const host::Advertising& ads = world().advertising();
    if (!ads.isSupported() || ads.isInitialized()) return;
    Report("Advertisement supported AND it is not initialized. Initializing.");
    InitAds();
    Invoke<&InitializeAds::CheckIfAdInit>(1.0f);
}

void InitializeAds::InitAds() {
    host::Advertising& ads = world().advertising();
    Report("(AD) Trying to initialize ad...");
    // InitAds can also be called directly, so it repeats this test; unlike StartAdProcess, it does
    // not ask whether adverts are supported.
    if (ads.isInitialized()) {
        Report("(AD) Ad already initialized!");
        return;
    }
    ads.Initialize(gameId, testMode);
    // This may still report false when initialisation takes time, which is why StartAdProcess
    // schedules another check a second later.
    Report(host::Concat("(AD) Is advertisement initialized? ", host::TextFormat::Bool(ads.isInitialized())));
}

void InitializeAds::CheckIfAdInit() {
    Report(host::Concat("(AD) Is advertisement initialized? ", host::TextFormat::Bool(world().advertising().isInitialized())));
}

void InitializeAds::ShowRewardedVideo(std::string_view placementId) {
    host::Advertising& ads = world().advertising();
    if (ads.IsReady(placementId)) {
        world().log().Info("Showing ad...");
        ads.Show(placementId);
        return;
    }
    ShowErrorText("Rewarded video is not ready at the moment! Please try again later!");
}

// Unlike ShowRewardedVideo, this does not ask whether a placement is ready and shows no error
// panel.
void InitializeAds::ShowAds() { world().advertising().Show(); }

void InitializeAds::ShowErrorText(std::string_view text) {
    if (errorText) errorText->SetText(text);
    if (errorPanel) errorPanel->SetActive(true);
}
