#pragma once
// An image widget: a sprite and a colour, drawn in its rectangle on the canvas.

#include "host/Color.h"
#include "host/Component.h"
#include "host/Sprite.h"

namespace host {

class Image : public Cloneable<Image> {
public:
    Sprite* sprite = nullptr;
    Color color = Color::White();
    /// How much of the image is shown, 0 to 1 (a radial or bar fill).
    float fillAmount = 1.0f;
    /// Drawn as a disc inscribed in its rectangle (the touch stick), not a rectangle.
    bool round = false;
    /// The art keeps its own proportions, as large as fits and centred in the rectangle (a ship's
    /// picture on a card), instead of stretching to fill it.
    bool preserveAspect = false;
    /// Art drawn instead of `sprite` while the widget on this object has the focus (a lit button
    /// face); null for none (owned by the world's sprite library).
    Sprite* focusSprite = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace host
