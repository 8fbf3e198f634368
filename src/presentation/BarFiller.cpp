/*
 * A call to Fill picks the direction and starts the motion, which each frame's update advances by
 * rate times frame time until an end is reached. A new call during a run simply switches direction
 * from the current value.
 */
#include "presentation/BarFiller.h"

#include "host/Slider.h"
#include "host/TextFormat.h"
#include "host/World.h"

void BarFiller::Fill(bool b) {
    world().log().Info(host::Concat("Filling ", host::TextFormat::Bool(b)));
    changing = true;
    filling = b;
}

void BarFiller::Update() {
    if (!changing || !slider) return;
    const float step = fillRate * world().time().deltaTime();
    if (filling) {
        slider->SetValue(slider->value() + step);
        if (slider->value() >= slider->maxValue()) {
            world().log().Info("Invoking");
            // Listeners run while the bar still shows its end value, before the reset and the
            // stop.
            OnFill.Invoke();
            slider->SetValue(0.0f);
            changing = false;
        }
    } else {
        // A bar whose minimum is 0 never goes below it: the drain ends on reaching 0.
        slider->SetValue(slider->value() - step);
        if (slider->value() <= 0.0f) {
            slider->SetValue(0.0f);
            changing = false;
        }
    }
}
