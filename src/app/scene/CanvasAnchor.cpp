/*
 * Each frame raises the object, then centres its widget on the new position.
 */
#include "app/scene/CanvasAnchor.h"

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
    namespace canvas = host::canvas;
    // Half the size comes off because x and y are the widget's corner; y is subtracted since
    // canvas y grows downward.
    rect->x = static_cast<float>(canvas::kWidth) * 0.5f + p.x * canvas::kPixelsPerUnit - rect->width * 0.5f;
    rect->y = static_cast<float>(canvas::kHeight) * 0.5f - p.y * canvas::kPixelsPerUnit - rect->height * 0.5f;
}
