#pragma once
// Turns the display's uneven frame times into whole simulation steps of a fixed length, so that
// the game runs at the same speed on a 60 Hz, 144 Hz or stuttering display: the front end adds
// each display frame's real time and runs as many fixed steps as have fallen due (none on a fast
// display's in-between frames), then presents. A long stall (a window dragged, a debugger) is
// dropped beyond `maxSteps` steps instead of replayed as a burst.
//
//     host::FixedStep clock;             // 1/60 s steps
//     for (;;) {
//         const int steps = clock.Add(secondsSinceLastDisplayFrame);
//         for (int i = 0; i < steps; ++i) world.Step(clock.step());
//         Draw(world);
//     }

#include <algorithm>

namespace host {

class FixedStep {
public:
    explicit FixedStep(double step = 1.0 / 60.0, int maxSteps = 5) : step_(step), maxSteps_(maxSteps) {}

    /// Adds real time and returns how many fixed steps are now due (0 to maxSteps).
    int Add(double seconds) {
        if (!(seconds > 0.0)) return 0;
        carried_ += seconds;
        // A display at exactly the step's rate must give one step a frame, not 0 and 2 by rounding.
        int due = static_cast<int>((carried_ + 1e-9) / step_);
        if (due > maxSteps_) {
            due = maxSteps_;
            carried_ = 0.0;  // a stall: drop the rest rather than catch up in a burst
        } else {
            carried_ = std::max(0.0, carried_ - due * step_);
        }
        return due;
    }
    /// The fixed step in seconds, as a float for World::Step.
    float step() const { return static_cast<float>(step_); }
    /// Real time carried over to the next display frame, below one step.
    double carried() const { return carried_; }

private:
    double step_;
    int maxSteps_;
    double carried_ = 0.0;
};

}  // namespace host
