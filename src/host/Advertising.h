#pragma once
// The advertising service: rewarded video adverts for a desktop game, which has no advertising
// network. It keeps the shape of a mobile advertising SDK (supported and initialised queries,
// initialisation with a game identifier and a test-mode flag, listeners, placements that become
// ready, showing a placement, a banner) and plays a simulated full-screen video instead of a real
// advert: a countdown that a front end draws, with a skip control it drives.
//
// Timing: Initialize makes every configured placement ready `readySeconds` later; showing one
// makes it not ready until `readySeconds` after its video ends. The video runs on real (unscaled)
// time, so a paused game does not freeze it.
//
// Events (ready, started, finished with Finished, Skipped or Failed, error) are queued and handed
// to the listeners only in World::Step, on the frame thread, in the order they happened; a
// listener may add or withdraw listeners and show adverts from a handler.
//
// Listeners are not owned: a listener must withdraw itself (RemoveListener) before it goes.
//
// Tests script outcomes instead of watching videos: ScriptResult / ScriptError decide what the
// next Show reports, SetReady forces a placement's readiness, SetSupported the device's support.

#include <string>
#include <string_view>
#include <vector>

namespace host {

/// How a shown advert ended.
enum class ShowResult { Failed, Skipped, Finished };

/// Receives the service's events (see above for when).
class AdvertisingListener {
public:
    virtual ~AdvertisingListener() = default;
    virtual void OnAdReady(std::string_view placementId) = 0;
    virtual void OnAdStarted(std::string_view placementId) = 0;
    virtual void OnAdFinished(std::string_view placementId, ShowResult result) = 0;
    virtual void OnAdError(std::string_view message) = 0;
};

/// What the service serves; the game reads it from its designer data.
struct AdvertisingConfig {
    bool supported = true;
    /// The placements the service knows; showing any other one fails.
    std::vector<std::string> placements;
    /// The placement that Show() without an argument shows.
    std::string defaultPlacement;
    /// Seconds from initialisation, or from the end of a video, until a placement is ready.
    float readySeconds = 1.0f;
    /// Length of the simulated video, and how long it plays before it may be skipped.
    float videoSeconds = 10.0f;
    float skipAfterSeconds = 3.0f;
};

class Advertising {
public:
    /// The full-screen video being shown, for a front end to draw.
    struct Video {
        std::string placementId;
        float elapsed = 0.0f;
        float length = 0.0f;
        float skipAfter = 0.0f;
        float secondsLeft() const { return length > elapsed ? length - elapsed : 0.0f; }
        bool canSkip() const { return elapsed >= skipAfter; }
    };

    Advertising();

    /// Replaces the configuration; placements not yet known start not ready.
    void Configure(AdvertisingConfig config);
    const AdvertisingConfig& config() const { return config_; }

    bool isSupported() const { return config_.supported; }
    bool isInitialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    /// Starts the service (once; a later call changes nothing). Does nothing when unsupported.
    void Initialize(std::string_view gameId, bool testMode);

    void AddListener(AdvertisingListener* listener);
    void RemoveListener(AdvertisingListener* listener);

    bool IsReady(std::string_view placementId) const;
    /// Shows the placement: its video starts (started now, finished when it ends or is skipped).
    /// A placement that is not ready, unknown, or asked for while another video plays, or before
    /// initialisation, finishes at once as Failed.
    void Show(std::string_view placementId);
    /// Shows the default placement.
    void Show() { Show(config_.defaultPlacement); }

    void ShowBanner(std::string_view placementId);
    void HideBanner() { bannerShown_ = false; }
    bool bannerShown() const { return bannerShown_; }
    const std::string& bannerPlacement() const { return bannerPlacement_; }

    /// The video being shown, or null.
    const Video* video() const { return videoPlaying_ ? &video_ : nullptr; }
    /// The player's skip control: ends the video as Skipped once it may be skipped. Returns
    /// whether it did.
    bool Skip();

    /// Advances readiness and the video by `realSeconds`, then delivers the queued events.
    /// Called by the world once per frame.
    void Advance(float realSeconds);

    // Scripting for tests.
    /// The next Show of a ready placement reports `result` (after its started event) without a
    /// video; several queue up.
    void ScriptResult(ShowResult result);
    /// The next Show of a ready placement reports an error with `message` and no result.
    void ScriptError(std::string_view message);
    /// Makes a placement ready (with its ready event) or not ready, at once.
    void SetReady(std::string_view placementId, bool ready);
    void SetSupported(bool supported) { config_.supported = supported; }

private:
    struct Placement {
        std::string id;
        bool ready = false;
        float readyIn = -1.0f;  ///< seconds until ready; negative: no readiness pending
    };
    enum class Kind { Ready, Started, Finished, Error };
    struct Pending {
        Kind kind;
        std::string text;  ///< the placement, or the error message
        ShowResult result = ShowResult::Failed;
    };
    struct Script {
        bool error = false;
        ShowResult result = ShowResult::Finished;
        std::string message;
    };

    Placement* Find(std::string_view id);
    const Placement* Find(std::string_view id) const;
    void Queue(Kind kind, std::string_view text, ShowResult result = ShowResult::Failed);
    void EndVideo(ShowResult result);
    void Deliver();

    AdvertisingConfig config_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    std::vector<Placement> placements_;
    std::vector<AdvertisingListener*> listeners_;  ///< null where withdrawn during a delivery
    std::vector<Pending> queue_;
    std::vector<Pending> delivering_;
    std::vector<Script> script_;
    bool inDelivery_ = false;
    bool videoPlaying_ = false;
    Video video_;
    bool bannerShown_ = false;
    std::string bannerPlacement_;
};

}  // namespace host
