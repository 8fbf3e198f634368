// The ship stat card: its resize each time it comes up and its five bars.
#include <gtest/gtest.h>

#include "host/GameObject.h"
#include "host/RectTransform.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "host/World.h"
#include "player/PlayerShipData.h"
#include "progression/CardAdjuster.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

class CardAdjusterTest : public WorldFixture {
protected:
    /// A card built inactive, for the test to bring up.
    CardAdjuster& MakeCard() {
        host::GameObject& o = world().CreateObject("Card");
        // Inactive before the component is added, so its enable code cannot run until the
        // rectangle, bars, texts and ship data are assigned.
        o.SetActive(false);
        auto& card = o.AddComponent<CardAdjuster>();
        card.cardRect = &o.AddComponent<host::RectTransform>();
        for (size_t i = 0; i < 5; ++i) {
            card.sliders[i] = &world().CreateObject("bar", &o).AddComponent<host::Slider>();
            // Wide enough that no tested value is clamped by its bar.
            card.sliders[i]->SetMaxValue(1000.0f);
            card.texts[i] = &world().CreateObject("value", &o).AddComponent<host::Text>();
        }
        card.pData = &ship;
        return card;
    }
    // The card keeps a pointer to this record, so a test fills it in before bringing the card up.
    PlayerShipData ship;
};

TEST_F(CardAdjusterTest, TheCardTakesAQuarterOfTheScreenAndItsOldWidthAsHeight) {
    world().screen().width = 2100;
    CardAdjuster& card = MakeCard();
    card.cardRect->width = 300.0f;
    card.cardRect->height = 500.0f;
    card.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(card.cardRect->width, 500.0f);
    EXPECT_FLOAT_EQ(card.cardRect->height, 300.0f);
    // The second enable shows that the height takes the width from before the resize: first 300,
    // now 500. The width stays 500 although the height was 300, so the two are not simply swapped.
    card.gameObject().SetActive(false);
    card.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(card.cardRect->width, 500.0f);
    EXPECT_FLOAT_EQ(card.cardRect->height, 500.0f);
}

TEST_F(CardAdjusterTest, TheBarsShowShieldHullSpeedDamageTimesAHundredAndRateOfFire) {
    ship.maxShield = 80.0f;
    ship.maxHealth = 120.0f;
    ship.speed = 55.5f;
    ship.damage = 0.25f;
    ship.rateOfFire = 70.0f;
    CardAdjuster& card = MakeCard();
    card.gameObject().SetActive(true);
    // Only the damage is scaled: 0.25 becomes 25. The texts show no decimals for whole numbers but
    // keep those of 55.5.
    const float values[5] = {80.0f, 120.0f, 55.5f, 25.0f, 70.0f};
    const char* texts[5] = {"80", "120", "55.5", "25", "70"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(card.sliders[i]->value(), values[i]) << i;
        EXPECT_EQ(card.texts[i]->text(), texts[i]) << i;
    }
}

}  // namespace
