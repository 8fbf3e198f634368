#pragma once
// A position marker for debug views: a sphere of `radius` world units at its object's place, in
// `color`, or `selectedColor` while `selected`. A debug overlay finds markers by walking the
// scene's objects; normal drawing ignores them.

#include "host/Color.h"
#include "host/Component.h"

namespace host {

class Marker : public Cloneable<Marker> {
public:
    float radius = 0.3f;
    Color color = Color::White();
    Color selectedColor = Color::Red();
    /// Set by a debug view that picks the object.
    bool selected = false;
};

}  // namespace host
