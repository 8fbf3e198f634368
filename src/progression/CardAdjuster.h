#pragma once
// A ship's stat card: five bars with their numbers (shield, hull, speed, damage × 100, rate of
// fire), and a card rectangle sized to the screen each time the card comes up.
//
// Every pointer is an editor value (non-owning; a missing one is skipped).

#include <array>

#include "host/Behaviour.h"

namespace host {
class RectTransform;
class Slider;
class Text;
}  // namespace host

struct PlayerShipData;

class CardAdjuster : public host::BehaviourOf<CardAdjuster> {
public:
    const PlayerShipData* pData = nullptr;
    std::array<host::Slider*, 5> sliders{};
    std::array<host::Text*, 5> texts{};
    host::RectTransform* cardRect = nullptr;

    /// Fills the five bars and their texts from `pData`.
    void SetupSliders();

protected:
    /// Resizes the card (width: the screen width ÷ 4.2; height: the card's width before this
    /// step), then fills the bars.
    void OnEnable() override;
};
