#pragma once
// Keeps a canvas widget over its object's place in the world (the points label over a destroyed
// ship), rising at `rise` world units per second while it is shown.

#include "host/Behaviour.h"
#include "host/Canvas.h"

namespace host {
class RectTransform;
}

class CanvasAnchor : public host::BehaviourOf<CanvasAnchor> {
public:
    /// The widget's rectangle, on this object or a child (remapped in copies).
    host::RectTransform* rect = nullptr;
    float rise = 1.0f;

    void RemapReferences(const host::CloneMap& map) override;

protected:
    void OnEnable() override { Place(); }
    void Update() override;

private:
    void Place();
};
