#pragma once
// An image the front end can draw: an id (the art's name), its size in pixels, its pixels per
// world unit, and a fallback colour the front end uses while the art has no pixels yet.
//
// File-backed art: `file` names a vector image (SVG) that the front end rasterises at the size
// the sprite is drawn in the window; the remaining fields say how it is drawn (blending, a flame's
// flicker, a flash shown only after an animation trigger, a place under its peers, and variants
// chosen by the object's scale and by the object itself).

#include <string>
#include <vector>

#include "host/Color.h"
#include "host/Vec2.h"

namespace host {

enum class SpriteBlend { Alpha, Additive };

struct Sprite {
    std::string id;
    int widthPx = 100;
    int heightPx = 100;
    float pixelsPerUnit = 100.0f;
    Color fallback = Color::White();

    /// The art: a path to an SVG file, or empty for a flat quad of `fallback`.
    std::string file{};
    SpriteBlend blend = SpriteBlend::Alpha;
    /// How far an engine flame's length and brightness waver, 0 to 1 (0 = steady).
    float flicker = 0.0f;
    /// When set, the sprite shows only for `showFor` seconds after its object's animator fired
    /// this trigger (muzzle flashes).
    std::string showOnTrigger{};
    float showFor = 0.0f;
    /// Drawn just below the other sprites of the same sorting order (flames under hulls).
    bool behind = false;
    /// Other art for the same sprite: the front end takes the variants with the greatest
    /// `minScale` not above the object's drawn scale, and among those picks one per object.
    struct Variant {
        std::string file{};
        float minScale = 0.0f;
    };
    std::vector<Variant> variants{};

    /// The drawn size in world units at scale 1.
    Vec2 worldSize() const {
        const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
        return {static_cast<float>(widthPx) / ppu, static_cast<float>(heightPx) / ppu};
    }
    /// The art file for an object drawn at `scale` (its larger axis), chosen by `pick` (any
    /// number that stays the same for the object, such as its serial).
    const std::string& FileFor(float scale, unsigned long long pick) const {
        if (variants.empty()) return file;
        // The group: the greatest minScale the scale reaches, or the smallest when it reaches none.
        float group = variants.front().minScale;
        bool reached = false;
        for (const Variant& v : variants) {
            if (v.minScale <= scale && (!reached || v.minScale > group)) {
                group = v.minScale;
                reached = true;
            }
            if (!reached && v.minScale < group) group = v.minScale;
        }
        unsigned long long count = 0;
        for (const Variant& v : variants) count += v.minScale == group;
        unsigned long long n = pick % count;
        for (const Variant& v : variants)
            if (v.minScale == group && n-- == 0) return v.file;
        return file;
    }
};

}  // namespace host
