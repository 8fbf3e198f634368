#pragma once
// The keys and controller buttons of each action, which the player can remap: every action has
// two key slots and two button slots. A key or button may serve two actions only when they are
// never read together (fire in a run and confirm in a menu share Space and A by default); any
// other double use is a conflict and is refused. Backspace and F3 (the developer's debug kill and
// read-out), F11 and M (fullscreen and mute) are never bound. The bindings live in the stored settings as whole numbers under
// "bind.<action>.key0" and so on; a stored value that names no key or that conflicts is dropped
// (its slot stays empty) and Load reports it.
//
// The numbering of Key and PadButton (host/InputEvent.h) is stored: add new entries at the end
// only.

#include <array>
#include <string>
#include <string_view>

#include "host/InputEvent.h"

namespace host {

class StoredSettings;

enum class Action { SteerUp, SteerDown, Fire, Pause, Confirm, Back, Left, Right, Count };

/// "Steer up", "Fire", ... as the settings screen lists them.
std::string_view ActionName(Action a);
/// "steerUp", "fire", ... as the stored settings keys spell them.
std::string_view ActionKey(Action a);

class InputBindings {
public:
    static constexpr int kSlots = 2;
    static constexpr size_t kActions = static_cast<size_t>(Action::Count);

    InputBindings() { RestoreDefaults(); }

    Key key(Action a, int slot) const;
    PadButton pad(Action a, int slot) const;
    bool HasKey(Action a, Key k) const;
    bool HasPad(Action a, PadButton b) const;

    /// Why binding would be refused ("" when it is fine): a reserved key, or the action (and
    /// slot) it already serves that is read at the same time as `a`.
    std::string KeyConflict(Action a, int slot, Key k) const;
    std::string PadConflict(Action a, int slot, PadButton b) const;
    /// Binds the key or button to the slot unless it conflicts; false (nothing changed) then,
    /// with the reason in `why` if given. Key::Count / PadButton::Count empties the slot.
    bool BindKey(Action a, int slot, Key k, std::string* why = nullptr);
    bool BindPad(Action a, int slot, PadButton b, std::string* why = nullptr);
    void RestoreDefaults();

    /// Whether two actions are read at the same time (and so may not share a key).
    static bool ReadTogether(Action a, Action b);
    static bool Reserved(Key k) { return k == Key::Backspace || k == Key::F3 || k == Key::F11 || k == Key::M; }

    /// Writes every slot to the stored settings.
    void Save(StoredSettings& settings) const;
    /// Reads the stored slots over the defaults; returns false when a stored value was dropped.
    bool Load(const StoredSettings& settings);

private:
    struct Slots {
        std::array<Key, kSlots> keys;
        std::array<PadButton, kSlots> pads;
    };
    static size_t I(Action a) { return static_cast<size_t>(a); }
    std::array<Slots, kActions> slots_{};
};

}  // namespace host
