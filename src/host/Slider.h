#pragma once
// A bar widget (a slider): minimum, maximum and value. The value is clamped into the range
// whenever any of the three is set, and onValueChanged fires only when the value really changes.

#include "host/Color.h"
#include "host/Component.h"
#include "host/Event.h"

namespace host {

struct Sprite;

class Slider : public Cloneable<Slider> {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);
    /// Sets the value without firing onValueChanged.
    void SetValueWithoutNotify(float v);
    /// Where the value lies in the range, 0 to 1.
    float normalizedValue() const;

    bool wholeNumbers = false;
    bool interactable = true;
    /// How the front end draws it: the track, the filled part, and the handle of a slider the
    /// player drags (bars that only show a value have none).
    Color backColor{0.16f, 0.17f, 0.27f, 1.0f};
    Color fillColor{0.35f, 0.78f, 1.0f, 1.0f};
    bool showHandle = false;
    /// Art for the track and the filled part (owned by the world's sprite library), drawn in
    /// their own colours; null for the flat colours above.
    Sprite* backSprite = nullptr;
    Sprite* fillSprite = nullptr;
    Event<float> onValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(float v, bool notify);
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace host
