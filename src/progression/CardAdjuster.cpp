/*
 * Sizes the card from the screen and fills its bars from the ship's data whenever it is enabled.
 */
#include "progression/CardAdjuster.h"

#include "host/RectTransform.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "host/World.h"
#include "player/PlayerShipData.h"

namespace {

constexpr float kCardsAcrossTheScreen = 4.2f;

}  // namespace

void CardAdjuster::OnEnable() {
    if (cardRect) {
        // The new height is the old width, not the old height.
        const float previousWidth = cardRect->width;
        cardRect->width = static_cast<float>(world().screen().width) / kCardsAcrossTheScreen;
        // A 200 × 300 card on a screen 1050 wide becomes 250 × 200, and 250 × 250 at the next
        // enable, after which it stays square while the screen width holds.
        cardRect->height = previousWidth;
    }
    SetupSliders();
}

void CardAdjuster::SetupSliders() {
    if (!pData) return;
    // The order here fixes which slider and text shows which stat. Damage is scaled for display,
    // so 0.25 reads as 25.
    const std::array<float, 5> values{pData->maxShield, pData->maxHealth, pData->speed, pData->damage * 100.0f,
                                      pData->rateOfFire};
    for (size_t i = 0; i < values.size(); ++i) {
        if (sliders[i]) sliders[i]->SetValue(values[i]);
        if (texts[i]) texts[i]->SetText(host::TextFormat::Float(values[i]));
    }
}
