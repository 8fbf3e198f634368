#pragma once
// Paces a window's frames when the display does not (no vsync, or a driver that ignores it): a
// frame every 1/rate seconds on a grid of absolute deadlines, so a wake-up that comes late (a
// sleep overshoots by a fraction of a millisecond, the machine is busy) shortens the next wait
// instead of pushing every later frame back. A frame late by more than a whole period starts the
// grid again from there rather than hurrying through the missed frames. The fixed simulation step
// (host/FixedStep.h) is not paced here: the loop runs whatever steps have fallen due each frame.
//
//     host::FramePacer pacer;
//     pacer.SetRate(60.0);
//     for (;;) {
//         ... poll, run the due steps, draw, present ...
//         SleepUntil(pacer.NextFrame(Seconds()));
//     }
//
// It reads no clock of its own: the loop passes its times in (seconds from any fixed origin), so
// tests drive it with a made-up clock.

#include <array>
#include <string_view>

namespace host {

class FramePacer {
public:
    /// Frames a second to present at; 0 or less for no limit. A change of rate starts the grid
    /// again at the next frame.
    void SetRate(double framesPerSecond);
    double rate() const { return rate_; }
    /// Whether the display itself holds each present until its refresh (vsync that works): then
    /// the loop needs no sleep of its own to keep to the display's rate.
    void SetDisplayPaces(bool paces);
    bool displayPaces() const { return displayPaces_; }

    /// After a frame whose work ended at `now`: when the next frame should begin (never before
    /// `now`; `now` itself with no limit, when the display paces, or when the frame ran late).
    double NextFrame(double now);
    /// Forgets the grid (a frame that presented nothing, a window hidden): the next presented
    /// frame starts it again.
    void Restart() { started_ = false; }

private:
    double rate_ = 0.0;
    double period_ = 0.0;
    double next_ = 0.0;
    bool started_ = false;
    bool displayPaces_ = false;
};

/// The player's frame-rate setting, a float in the stored settings under kSettingKey: 0 (or the
/// key missing) for the display's own rate, a positive number for that many frames a second, a
/// negative one for no limit.
struct FrameRateSetting {
    static constexpr std::string_view kSettingKey = "frameRate";
    static constexpr float kDisplay = 0.0f;
    static constexpr float kUnlimited = -1.0f;
    /// What the settings screen offers, in the order one press steps through them.
    static constexpr std::array<float, 6> kChoices = {kDisplay, 30.0f, 60.0f, 120.0f, 144.0f, kUnlimited};
    /// The slowest and fastest rates a stored number is held to (a hand-edited 3 or 100000).
    static constexpr double kMinRate = 10.0;
    static constexpr double kMaxRate = 1000.0;

    /// The choice after `stored`, wrapping round; a rate that is not offered (edited by hand)
    /// steps to the first offered rate above it, or to no limit.
    static float Next(float stored);
    /// Frames a second to pace at for `stored` on a display of `refreshHz` (60 when it is not
    /// known, 0 or less): 0 for no limit.
    static double FramesPerSecond(float stored, int refreshHz);
};

}  // namespace host
