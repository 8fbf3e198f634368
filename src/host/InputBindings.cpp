/*
 * Holds which keys and controller buttons trigger each action, refuses clashing double use, and
 * carries the layout to and from the stored settings. The slots_ table is the only state: lookups
 * read it, and BindKey and BindPad change one slot after KeyConflict or PadConflict returns an
 * empty reason. RestoreDefaults fills the table for the constructor and at the start of Load,
 * which then rebuilds the layout through the same bind calls, so loaded bindings obey the same
 * rules.
 */
#include "host/InputBindings.h"

#include <cmath>

#include "host/StoredSettings.h"

namespace host {

namespace {

constexpr std::array<std::string_view, InputBindings::kActions> kActionNames = {
    "Steer up", "Steer down", "Fire", "Pause", "Menu confirm", "Menu back", "Menu left", "Menu right",
};

// SettingKey builds the stored names from these spellings, so after changing one, Load no longer
// finds the entries saved under the old spelling. The order must follow Action.
constexpr std::array<std::string_view, InputBindings::kActions> kActionKeys = {
    "steerUp", "steerDown", "fire", "pause", "confirm", "back", "left", "right",
};

// In a run the game reads steering, fire and pause; in a menu the directions, confirm and back.
// Steering up and down is both: it moves the menu focus too.
bool InRun(Action a) {
    return a == Action::SteerUp || a == Action::SteerDown || a == Action::Fire || a == Action::Pause;
}
bool InMenu(Action a) { return a != Action::Fire && a != Action::Pause; }

std::string SlotText(Action a, int slot) {
    return std::string(ActionName(a)) + " (slot " + std::to_string(slot + 1) + ")";
}

// Action::SteerUp, "key" and slot 0 give "bind.steerUp.key0". Save and Load both build their names
// here, so the two stay in step.
std::string SettingKey(Action a, const char* kind, int slot) {
    return "bind." + std::string(ActionKey(a)) + "." + kind + std::to_string(slot);
}

}  // namespace

std::string_view ActionName(Action a) { return a < Action::Count ? kActionNames[static_cast<size_t>(a)] : ""; }
std::string_view ActionKey(Action a) { return a < Action::Count ? kActionKeys[static_cast<size_t>(a)] : ""; }

bool InputBindings::ReadTogether(Action a, Action b) {
    if (a == b) return true;
    // Fire and Confirm have no group in common and may hold the same key. SteerUp is in both
    // groups, so it clashes with each other action.
    return (InRun(a) && InRun(b)) || (InMenu(a) && InMenu(b));
}

Key InputBindings::key(Action a, int slot) const {
    if (a >= Action::Count || slot < 0 || slot >= kSlots) return Key::Count;
    return slots_[I(a)].keys[static_cast<size_t>(slot)];
}

PadButton InputBindings::pad(Action a, int slot) const {
    if (a >= Action::Count || slot < 0 || slot >= kSlots) return PadButton::Count;
    return slots_[I(a)].pads[static_cast<size_t>(slot)];
}

bool InputBindings::HasKey(Action a, Key k) const {
    // Empty slots hold Key::Count, so without this test a query for Key::Count would match them.
    if (a >= Action::Count || k >= Key::Count) return false;
    for (Key b : slots_[I(a)].keys)
        if (b == k) return true;
    return false;
}

bool InputBindings::HasPad(Action a, PadButton p) const {
    if (a >= Action::Count || p >= PadButton::Count) return false;
    for (PadButton b : slots_[I(a)].pads)
        if (b == p) return true;
    return false;
}

std::string InputBindings::KeyConflict(Action a, int slot, Key k) const {
    if (a >= Action::Count || slot < 0 || slot >= kSlots) return "no such action or slot";
    if (k > Key::Count) return "no such key";
    // Emptying a slot can't clash. It has to return before the loop, where Count would match other
    // empty slots.
    if (k == Key::Count) return "";
    if (Reserved(k)) return std::string(KeyName(k)) + " is reserved";
    for (size_t o = 0; o < kActions; ++o) {
        const auto other = static_cast<Action>(o);
        if (!ReadTogether(a, other)) continue;
        for (int s = 0; s < kSlots; ++s) {
            // Skipping the slot being bound lets its present key be bound again; the action's
            // other slot is still compared. With the defaults, W for Fire meets SteerUp's second
            // slot and gives "W is already Steer up (slot 2)".
            if (other == a && s == slot) continue;
            if (slots_[o].keys[static_cast<size_t>(s)] == k)
                return std::string(KeyName(k)) + " is already " + SlotText(other, s);
        }
    }
    return "";
}

std::string InputBindings::PadConflict(Action a, int slot, PadButton p) const {
    if (a >= Action::Count || slot < 0 || slot >= kSlots) return "no such action or slot";
    if (p > PadButton::Count) return "no such button";
    if (p == PadButton::Count) return "";
    for (size_t o = 0; o < kActions; ++o) {
        const auto other = static_cast<Action>(o);
        if (!ReadTogether(a, other)) continue;
        for (int s = 0; s < kSlots; ++s) {
            if (other == a && s == slot) continue;
            if (slots_[o].pads[static_cast<size_t>(s)] == p)
                return std::string(PadButtonName(p)) + " is already " + SlotText(other, s);
        }
    }
    return "";
}

bool InputBindings::BindKey(Action a, int slot, Key k, std::string* why) {
    // The range checks in KeyConflict also keep the indexing below within slots_, so the write
    // must stay after this call. `why` is written only on refusal.
    std::string reason = KeyConflict(a, slot, k);
    if (!reason.empty()) {
        if (why) *why = std::move(reason);
        return false;
    }
    slots_[I(a)].keys[static_cast<size_t>(slot)] = k;
    return true;
}

bool InputBindings::BindPad(Action a, int slot, PadButton p, std::string* why) {
    std::string reason = PadConflict(a, slot, p);
    if (!reason.empty()) {
        if (why) *why = std::move(reason);
        return false;
    }
    slots_[I(a)].pads[static_cast<size_t>(slot)] = p;
    return true;
}

void InputBindings::RestoreDefaults() {
    constexpr Key kNone = Key::Count;
    constexpr PadButton kNoPad = PadButton::Count;
    // Writes to slots_ with no conflict check, so the table below must itself be free of
    // conflicts. Escape may serve both Pause and Back because one is read in a run and the other
    // in a menu.
    auto set = [this](Action a, Key k0, Key k1, PadButton p0, PadButton p1) {
        slots_[I(a)] = {{k0, k1}, {p0, p1}};
    };
    set(Action::SteerUp, Key::Up, Key::W, PadButton::DpadUp, kNoPad);
    set(Action::SteerDown, Key::Down, Key::S, PadButton::DpadDown, kNoPad);
    set(Action::Fire, Key::Space, Key::J, PadButton::A, PadButton::RightTrigger);
    set(Action::Pause, Key::Escape, Key::P, PadButton::Start, kNoPad);
    set(Action::Confirm, Key::Return, Key::Space, PadButton::A, kNoPad);
    set(Action::Back, Key::Escape, kNone, PadButton::B, kNoPad);
    set(Action::Left, Key::Left, Key::A, PadButton::DpadLeft, kNoPad);
    set(Action::Right, Key::Right, Key::D, PadButton::DpadRight, kNoPad);
}

void InputBindings::Save(StoredSettings& settings) const {
    for (size_t a = 0; a < kActions; ++a)
        for (int s = 0; s < kSlots; ++s) {
            const auto action = static_cast<Action>(a);
            // A float holds these small whole numbers exactly. Empty slots are written too, as
            // Count's number, so Load can tell a cleared slot from one with no entry.
            settings.SetFloat(SettingKey(action, "key", s), static_cast<float>(slots_[a].keys[static_cast<size_t>(s)]));
            settings.SetFloat(SettingKey(action, "pad", s), static_cast<float>(slots_[a].pads[static_cast<size_t>(s)]));
        }
}

bool InputBindings::Load(const StoredSettings& settings) {
    RestoreDefaults();
    // Read into a copy that starts empty, so a stored layout that swaps two keys is not refused
    // half way through by the defaults it replaces.
    InputBindings stored = *this;
    bool any = false;
    bool clean = true;
    for (size_t a = 0; a < kActions; ++a)
        for (int s = 0; s < kSlots; ++s) {
            stored.slots_[a].keys[static_cast<size_t>(s)] = Key::Count;
            stored.slots_[a].pads[static_cast<size_t>(s)] = PadButton::Count;
        }
    for (size_t a = 0; a < kActions; ++a)
        for (int s = 0; s < kSlots; ++s) {
            const auto action = static_cast<Action>(a);
            const auto slot = static_cast<size_t>(s);
            for (const char* kind : {"key", "pad"}) {
                const std::string name = SettingKey(action, kind, s);
                const bool isKey = kind[0] == 'k';
                // Count itself is within the limit because it means an empty slot.
                const float limit = isKey ? static_cast<float>(Key::Count) : static_cast<float>(PadButton::Count);
                // slots_ still holds the defaults here, so a slot with no entry, or with an
                // unusable number such as 3.5, starts from its default.
                float v = isKey ? static_cast<float>(slots_[a].keys[slot]) : static_cast<float>(slots_[a].pads[slot]);
                if (settings.HasKey(name)) {
                    any = true;
                    const float got = settings.GetFloat(name);
                    if (std::isfinite(got) && got >= 0.0f && got <= limit && got == std::floor(got)) v = got;
                    else clean = false;
                }
                // Slots are bound in action order and the first holder of a key wins. If
                // steerUp.key0 is stored as 5 (Down) and steerDown has no entries, SteerDown's
                // default Down is refused, that slot stays empty and Load returns false.
                const bool bound = isKey ? stored.BindKey(action, s, static_cast<Key>(static_cast<int>(v)))
                                         : stored.BindPad(action, s, static_cast<PadButton>(static_cast<int>(v)));
                if (!bound) clean = false;
            }
        }
    if (any) slots_ = stored.slots_;
    return clean;
}

}  // namespace host
