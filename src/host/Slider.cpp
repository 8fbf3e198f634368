/*
 * Every change of value or limits goes through Apply, which clamps, rounds if asked, and notifies
 * only on a real change.
 */
#include "host/Slider.h"

#include <algorithm>
#include <cmath>

#include "host/World.h"

namespace host {

void Slider::Apply(float v, bool notify) {
    // NaN would pass the clamp and never equal value_, so it becomes the minimum.
    if (std::isnan(v)) v = min_;
    // std::clamp needs ordered bounds, and min_ may exceed max_.
    float c = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers) c = std::round(c);
    if (c == value_) return;
    value_ = c;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Apply(v, true); }
void Slider::SetValueWithoutNotify(float v) { Apply(v, false); }

void Slider::SetMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    Apply(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Apply(value_, true);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. With limits 10 and 20, a value of 15 gives 0.5.
    return max_ == min_ ? 0.0f : std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::OnEnable() { world().sliders().Add(this); }
void Slider::OnDisable() { world().sliders().Remove(this); }

}  // namespace host
