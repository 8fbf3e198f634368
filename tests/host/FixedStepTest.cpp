// The fixed 60 Hz simulation step whatever the display's rate.
#include "host/FixedStep.h"

#include <gtest/gtest.h>

namespace {

// Plays the given seconds of evenly timed frames into a fresh clock and returns the steps it asked
// for in total.
int StepsOver(double displayHz, double seconds) {
    host::FixedStep clock;
    int steps = 0;
    // Adding 0.5 rounds to the nearest whole frame: 59.94 Hz over 10 s is 599.4, so 599 frames.
    const int frames = static_cast<int>(seconds * displayHz + 0.5);
    for (int i = 0; i < frames; ++i) steps += clock.Add(1.0 / displayHz);
    return steps;
}

TEST(FixedStepTest, EveryDisplayRateGivesSixtyStepsASecond) {
    for (double hz : {30.0, 59.94, 60.0, 75.0, 120.0, 144.0, 240.0}) {
        const int steps = StepsOver(hz, 10.0);
        // Those 599 frames last about 9.993 s, which is 599.6 steps, so only 599 are complete.
        EXPECT_GE(steps, 599) << hz;
        EXPECT_LE(steps, 600) << hz;
    }
}

TEST(FixedStepTest, ASixtyHertzDisplayStepsOncePerFrame) {
    host::FixedStep clock;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(clock.Add(1.0 / 60.0), 1) << "frame " << i;
}

TEST(FixedStepTest, AStallIsDroppedNotReplayedInABurst) {
    host::FixedStep clock(1.0 / 60.0, 5);
    // Two seconds hold 120 steps; the cap gives 5 and the rest is dropped, so nothing is carried
    // into the next frame.
    EXPECT_EQ(clock.Add(2.0), 5);
    EXPECT_EQ(clock.carried(), 0.0);
    EXPECT_EQ(clock.Add(1.0 / 60.0), 1);
    EXPECT_EQ(clock.Add(0.0), 0);
    // Time that runs backwards gives no steps.
    EXPECT_EQ(clock.Add(-1.0), 0);
    EXPECT_FLOAT_EQ(clock.step(), 1.0f / 60.0f);
}

TEST(FixedStepTest, AFastDisplayStepsOnSomeFramesOnly) {
    host::FixedStep clock;
    EXPECT_EQ(clock.Add(1.0 / 144.0), 0);
    EXPECT_EQ(clock.Add(1.0 / 144.0), 0);
    EXPECT_EQ(clock.Add(1.0 / 144.0), 1);  // 3/144 s > 1/60 s
}

}  // namespace
