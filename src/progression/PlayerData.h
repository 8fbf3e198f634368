#pragma once
// The save record: the player's lasting progress as one plain value, copied from and into the game
// manager's fields of the same names (the manager calls it GameManager::PlayerData). Its field
// names, their order and their types are the save file's format (see PlayerDataStream), so none of
// them may be renamed, reordered or retyped.
//
// The fields are listed once more, in kSavedFields: that one table drives the record's field walk
// (the stream, the save tool) and the copies between the record and the manager both ways.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

struct PlayerData {
    // Every field starts at zero, false or null.
    int32_t adsWatchedToday = 0;
    bool firstTimePlaying = false;
    int32_t score = 0;
    int32_t coins = 0;
    float daily1Progress = 0.0f;
    float daily1Goal = 0.0f;
    /// A tag is UTF-8 text, or null before the first draw.
    std::optional<std::string> daily1Tag;
    float daily2Progress = 0.0f;
    float daily2Goal = 0.0f;
    std::optional<std::string> daily2Tag;
    float daily3Progress = 0.0f;
    float daily3Goal = 0.0f;
    std::optional<std::string> daily3Tag;
    bool completed3Dailies = false;
    int32_t lastDatePlayed = 0;
    bool openedChest = false;
    bool odyssey = false;
    bool phantom = false;
    bool nebulaTerror = false;
    bool astariz502 = false;
    bool velarusHybrid = false;
    bool saturnv6 = false;
    bool novaiv = false;
    int32_t currentlyEquippedShip = 0;

    /// Number of saved fields (the entries of kSavedFields).
    static constexpr int kFieldCount = 24;

    /// The values a game without a save starts from: first start pending, no day check yet (-10
    /// equals no day of the month), everything else zero, false or null.
    static PlayerData FirstStart();

    /// Calls visit(name, field) for every field in declaration order; the field is an int32_t&,
    /// bool&, float& or std::optional<std::string>& (const when `record` is const).
    template <typename Record, typename Visit>
    static void ForEachField(Record& record, Visit&& visit);

    bool operator==(const PlayerData&) const = default;
};

/// One saved field: its name in the file, the record's member and the owner's member of that name.
template <typename T, typename Owner>
struct SavedField {
    std::string_view name;
    T PlayerData::*record;
    T Owner::*owner;
};

/// The saved fields in file order, each naming the member of the record and the member of `Owner`
/// (the game manager, whose fields bear the same names and types) that hold it. With `Owner` =
/// PlayerData both members are the record's own, which is how the record walks its fields.
template <typename Owner>
inline constexpr auto kSavedFields = std::make_tuple(
    SavedField<int32_t, Owner>{"adsWatchedToday", &PlayerData::adsWatchedToday, &Owner::adsWatchedToday},
    SavedField<bool, Owner>{"firstTimePlaying", &PlayerData::firstTimePlaying, &Owner::firstTimePlaying},
    SavedField<int32_t, Owner>{"score", &PlayerData::score, &Owner::score},
    SavedField<int32_t, Owner>{"coins", &PlayerData::coins, &Owner::coins},
    SavedField<float, Owner>{"daily1Progress", &PlayerData::daily1Progress, &Owner::daily1Progress},
    SavedField<float, Owner>{"daily1Goal", &PlayerData::daily1Goal, &Owner::daily1Goal},
    SavedField<std::optional<std::string>, Owner>{"daily1Tag", &PlayerData::daily1Tag, &Owner::daily1Tag},
    SavedField<float, Owner>{"daily2Progress", &PlayerData::daily2Progress, &Owner::daily2Progress},
    SavedField<float, Owner>{"daily2Goal", &PlayerData::daily2Goal, &Owner::daily2Goal},
    SavedField<std::optional<std::string>, Owner>{"daily2Tag", &PlayerData::daily2Tag, &Owner::daily2Tag},
    SavedField<float, Owner>{"daily3Progress", &PlayerData::daily3Progress, &Owner::daily3Progress},
    SavedField<float, Owner>{"daily3Goal", &PlayerData::daily3Goal, &Owner::daily3Goal},
    SavedField<std::optional<std::string>, Owner>{"daily3Tag", &PlayerData::daily3Tag, &Owner::daily3Tag},
    SavedField<bool, Owner>{"completed3Dailies", &PlayerData::completed3Dailies, &Owner::completed3Dailies},
    SavedField<int32_t, Owner>{"lastDatePlayed", &PlayerData::lastDatePlayed, &Owner::lastDatePlayed},
    SavedField<bool, Owner>{"openedChest", &PlayerData::openedChest, &Owner::openedChest},
    SavedField<bool, Owner>{"odyssey", &PlayerData::odyssey, &Owner::odyssey},
    SavedField<bool, Owner>{"phantom", &PlayerData::phantom, &Owner::phantom},
    SavedField<bool, Owner>{"nebulaTerror", &PlayerData::nebulaTerror, &Owner::nebulaTerror},
    SavedField<bool, Owner>{"astariz502", &PlayerData::astariz502, &Owner::astariz502},
    SavedField<bool, Owner>{"velarusHybrid", &PlayerData::velarusHybrid, &Owner::velarusHybrid},
    SavedField<bool, Owner>{"saturnv6", &PlayerData::saturnv6, &Owner::saturnv6},
    SavedField<bool, Owner>{"novaiv", &PlayerData::novaiv, &Owner::novaiv},
    SavedField<int32_t, Owner>{"currentlyEquippedShip", &PlayerData::currentlyEquippedShip,
                               &Owner::currentlyEquippedShip});

static_assert(std::tuple_size_v<std::remove_const_t<decltype(kSavedFields<PlayerData>)>> == PlayerData::kFieldCount);

template <typename Record, typename Visit>
void PlayerData::ForEachField(Record& record, Visit&& visit) {
    std::apply([&](const auto&... field) { (visit(field.name, record.*(field.record)), ...); },
               kSavedFields<PlayerData>);
}

/// Copies every saved field from `from` to `to`; one of them is the record, the other the owner
/// (the game manager) whose same-named members kSavedFields<Owner> lists.
template <typename Owner>
void CopySavedFields(const PlayerData& from, Owner& to) {
    std::apply([&](const auto&... field) { ((to.*(field.owner) = from.*(field.record)), ...); }, kSavedFields<Owner>);
}
template <typename Owner>
void CopySavedFields(const Owner& from, PlayerData& to) {
    std::apply([&](const auto&... field) { ((to.*(field.record) = from.*(field.owner)), ...); }, kSavedFields<Owner>);
}
