#pragma once
// The developer's on-screen read-out: the state of the daily challenges followed by the latest
// message of the advert controllers, rebuilt whole each time a message arrives (never per frame).
// It also carries the developer commands, so the overlay can offer them to a person.
//
// Window runs show it with a developer key; it is off by default (the scene builds the text's
// object inactive). `text` is an editor value (non-owning; missing means nothing is shown).

#include <array>
#include <string_view>

#include "host/Behaviour.h"

namespace host {
class Text;
}

class Store;

class RealDebug : public host::BehaviourOf<RealDebug> {
public:
    host::Text* text = nullptr;
    /// The older store screen that "Update Store" refreshes as well, when a scene has one.
    Store* olderStore = nullptr;

    /// Rebuilds the read-out, then appends `s` and a line break.
    void AddText(std::string_view s);
    /// Rebuilds the read-out: the day, each slot's record name with progress/goal, the count of
    /// completed dailies and whether the chest was claimed.
    void UpdateText();

    /// Shows or hides the read-out (the text's object).
    void SetShown(bool shown);
    bool shown() const;
    void ToggleShown() { SetShown(!shown()); }

    /// The developer commands, by their labels.
    enum class Command { ForceDailyChange, ForceSave, DeleteAllData, UpdateStore };
    static constexpr std::array<std::string_view, 4> kCommandLabels = {"Force daily change", "Force Save",
                                                                       "Delete all data", "Update Store"};
    /// Runs a command on the game manager (and the stores); the read-out then shows its label.
    void Run(Command command);
};
