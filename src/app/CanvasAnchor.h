#pragma once
// Keeps a canvas widget over its object's place in the world (the points label over a destroyed
// ship), rising at `rise` world units per second while it is shown.

#include "host/Behaviour.h"

namespace host {
class RectTransform;
}

class CanvasAnchor : public host::BehaviourOf<CanvasAnchor> {
public:
    /// The widget's rectangle, on this object or a child (remapped in copies).
    host::RectTransform* rect = nullptr;
    float rise = 1.0f;

    /// The canvas is 1280×720 and shows 18 world units from top to bottom, centred on the origin.
    static constexpr float kCanvasWidth = 1280.0f;
    static constexpr float kCanvasHeight = 720.0f;
    static constexpr float kPixelsPerUnit = kCanvasHeight / 18.0f;

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void OnEnable() override { Place(); }
    void Update() override;

private:
    void Place();
};
