#pragma once
// Fills or drains one bar at a fixed rate. A fill that reaches the bar's maximum fires `OnFill`
// and starts the bar over at 0; a drain ends when the bar reaches 0.
// No shipped scene places it; it is meant for a loading or charge bar on a screen of its own.

#include "host/Behaviour.h"
#include "host/Event.h"

namespace host {
class Slider;
}

class BarFiller : public host::BehaviourOf<BarFiller> {
public:
    /// Units per second.
    float fillRate = 0.0f;
    host::Slider* slider = nullptr;
    /// A fill or drain is running.
    bool changing = false;
    /// True to fill, false to drain.
    bool filling = false;
    host::Event<> OnFill;

    /// Starts filling (`b` true) or draining.
    void Fill(bool b);

protected:
    void Update() override;
};
