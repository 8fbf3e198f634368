// The window's frame pacing on a made-up clock: frames on a grid of deadlines that late wake-ups
// do not shift, a late frame caught up and a stall begun again, no limit and a display that paces
// itself; and the player's frame-rate setting.
#include "host/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using host::FramePacer;
using host::FrameRateSetting;

/// Runs `frames` frames of `work` seconds each whose sleeps wake `overshoot` late; returns the
/// start of the last frame.
double RunFrames(FramePacer& pacer, int frames, double work, double overshoot, double start = 100.0) {
    double now = start;
    for (int i = 1; i < frames; ++i) {
        const double wake = pacer.NextFrame(now + work);
        now = wake > now + work ? wake + overshoot : now + work;
    }
    return now;
}

TEST(FramePacerTest, LateWakeUpsDoNotAddUpOverTime) {
    // A sleep that wakes 0.4 ms late every frame would put a loop that sleeps "a period less the
    // work" 0.24 s behind after 600 frames; the grid keeps every frame within one overshoot.
    struct Case {
        double rate, work, overshoot;
    };
    for (const Case c : {Case{60.0, 0.002, 0.0004}, Case{30.0, 0.010, 0.0010}, Case{144.0, 0.001, 0.0002},
                         Case{120.0, 0.0, 0.0}}) {
        FramePacer pacer;
        pacer.SetRate(c.rate);
        const int frames = 600;
        const double last = RunFrames(pacer, frames, c.work, c.overshoot);
        const double ideal = 100.0 + c.work + (frames - 1) / c.rate;  // the grid starts after the first frame
        EXPECT_NEAR(last, ideal, c.overshoot + 1e-9) << c.rate << " Hz";
    }
}

TEST(FramePacerTest, AFrameLateByLessThanAPeriodIsCaughtUpOnTheGrid) {
    FramePacer pacer;
    pacer.SetRate(50.0);  // 20 ms
    EXPECT_DOUBLE_EQ(pacer.NextFrame(0.0), 0.02);
    // The frame begun at 0.02 takes 30 ms: the next begins at once, and the one after keeps the grid.
    EXPECT_DOUBLE_EQ(pacer.NextFrame(0.05), 0.05);
    EXPECT_DOUBLE_EQ(pacer.NextFrame(0.052), 0.06);
    EXPECT_DOUBLE_EQ(pacer.NextFrame(0.061), 0.08);
}

TEST(FramePacerTest, AStallStartsTheGridAgainInsteadOfABurst) {
    FramePacer pacer;
    pacer.SetRate(60.0);
    pacer.NextFrame(10.0);
    // Half a second without a frame (a window dragged): one frame at once, then the rate again.
    EXPECT_DOUBLE_EQ(pacer.NextFrame(10.5), 10.5);
    EXPECT_NEAR(pacer.NextFrame(10.501), 10.5 + 1.0 / 60.0, 1e-12);
}

TEST(FramePacerTest, NoLimitOrADisplayThatPacesNeverSleeps) {
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(pacer.NextFrame(3.0), 3.0) << "no rate set: no limit";
    pacer.SetRate(0.0);
    EXPECT_DOUBLE_EQ(pacer.NextFrame(3.5), 3.5);
    pacer.SetRate(-5.0);
    EXPECT_DOUBLE_EQ(pacer.NextFrame(4.0), 4.0);
    pacer.SetRate(60.0);
    pacer.SetDisplayPaces(true);
    EXPECT_DOUBLE_EQ(pacer.NextFrame(5.0), 5.0);
    EXPECT_DOUBLE_EQ(pacer.NextFrame(5.001), 5.001);
    // The display stops pacing (vsync lost): the pacer's grid starts from the next frame.
    pacer.SetDisplayPaces(false);
    EXPECT_NEAR(pacer.NextFrame(6.0), 6.0 + 1.0 / 60.0, 1e-12);
}

TEST(FramePacerTest, ANewRateOrARestartBeginsTheGridAtTheNextFrame) {
    FramePacer pacer;
    pacer.SetRate(30.0);
    pacer.NextFrame(1.0);
    pacer.SetRate(30.0);  // the same rate again changes nothing
    EXPECT_NEAR(pacer.NextFrame(1.01), 1.0 + 2.0 / 30.0, 1e-12);
    pacer.SetRate(120.0);
    EXPECT_NEAR(pacer.NextFrame(2.0), 2.0 + 1.0 / 120.0, 1e-12);
    pacer.Restart();
    EXPECT_NEAR(pacer.NextFrame(7.0), 7.0 + 1.0 / 120.0, 1e-12);
    EXPECT_DOUBLE_EQ(pacer.rate(), 120.0);
}

TEST(FrameRateSettingTest, TheChoicesStepRoundAndAHandEditedRateStepsToTheNextOffered) {
    struct Case {
        float stored, next;
    };
    for (const Case c : {Case{0.0f, 30.0f}, Case{30.0f, 60.0f}, Case{60.0f, 120.0f}, Case{120.0f, 144.0f},
                         Case{144.0f, -1.0f}, Case{-1.0f, 0.0f}, Case{-7.0f, 0.0f}, Case{75.0f, 120.0f},
                         Case{5.0f, 30.0f}, Case{500.0f, -1.0f}})
        EXPECT_FLOAT_EQ(FrameRateSetting::Next(c.stored), c.next) << c.stored;
}

TEST(FrameRateSettingTest, TheRateToPaceAt) {
    struct Case {
        float stored;
        int refresh;
        double rate;
    };
    for (const Case c : {Case{0.0f, 144, 144.0}, Case{0.0f, 0, 60.0}, Case{0.0f, -1, 60.0}, Case{30.0f, 144, 30.0},
                         Case{120.0f, 60, 120.0}, Case{-1.0f, 60, 0.0}, Case{75.0f, 60, 75.0}, Case{3.0f, 60, 10.0},
                         Case{1e6f, 60, 1000.0}})
        EXPECT_DOUBLE_EQ(FrameRateSetting::FramesPerSecond(c.stored, c.refresh), c.rate)
            << c.stored << " on " << c.refresh << " Hz";
}

}  // namespace
