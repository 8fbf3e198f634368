#pragma once
// One bar of the earlier results screen (CoinsEarnedMk2): its widgets, the units counted so far,
// its total and how many dump units each of its units is worth. A plain record set up by the
// scene; the widget pointers are non-owning.
// Used only by CoinsEarnedMk2, which no shipped scene places.

#include <string>

namespace host {
class Slider;
class Text;
}  // namespace host

struct EarnedBar {
    /// A label for whoever sets the bar up.
    std::string name;
    /// Shows the fraction counted, 0 to 1 (the dump bar: its units).
    host::Slider* slider = nullptr;
    host::Text* text = nullptr;
    /// Units counted so far; kept from one count to the next.
    float count = 0.0f;
    /// The bar's total; for the dump bar, the units that make one coin.
    int amountAchieved = 0;
    /// Dump units added for each unit drained from this bar.
    float weight = 0.0f;
    /// Unit suffix of the caption ("u" gives "40u/345u").
    std::string extraText;
};
