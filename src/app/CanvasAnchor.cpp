/*
 * Moves the object up first, then centres the widget on it, so the widget shows this frame's
 * position.
 */
#include "app/CanvasAnchor.h"

#include "host/CloneMap.h"
#include "host/RectTransform.h"
#include "host/World.h"

void CanvasAnchor::RemapReferences(const host::CloneMap& map) { map(rect); }

void CanvasAnchor::Update() {
    transform().Translate({0.0f, rise * world().time().deltaTime(), 0.0f}, host::Space::World);
    Place();
}

void CanvasAnchor::Place() {
    if (!rect) return;
    const host::Vec3 p = transform().position();
    rect->x = kCanvasWidth * 0.5f + p.x * kPixelsPerUnit - rect->width * 0.5f;
    // Canvas y grows downward: world y 9 puts the centre at 360 - 9 * 40 = 0.
    rect->y = kCanvasHeight * 0.5f - p.y * kPixelsPerUnit - rect->height * 0.5f;
}
