#pragma once
// A world for the progression tests: a challenge table owned by the fixture, a fixed date, and a
// game manager built over them (it loads as it wakes, like the game's own).

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "host/Calendar.h"
#include "player/PlayerShipData.h"
#include "progression/Daily.h"
#include "progression/PlayerData.h"
#include "support/WorldFixture.h"

namespace testing_support {

class ProgressionFixture : public WorldFixture {
protected:
    using PlayerData = GameManager::PlayerData;

    ProgressionFixture();

    /// The challenge table, one entry per tag (the last one, "distance", never drawn).
    static std::deque<Daily> DefaultTable();

    /// Builds a game manager bound to `table` and `shipsOwned`, lets `configure` set more of it
    /// before it wakes, and wakes it (it loads at once) on the date `today`.
    GameManager& StartManager(const std::function<void(GameManager&)>& configure = {});

    /// Gives the manager every daily widget (titles, bars, texts, ticks, the count, the chest,
    /// the reward pop-up) and the coin read-outs, as the menu has them.
    void AddDailyWidgets(GameManager& gm);

    void WriteSave(const PlayerData& data);
    std::optional<PlayerData> ReadSave();
    std::vector<std::string> Lines(host::LogLevel level = host::LogLevel::Info) { return log().LinesAt(level); }

    std::deque<Daily> table;
    host::Date today{2026, 3, 5};
    /// Ship definitions given to the manager (eight by default).
    std::deque<PlayerShipData> ships;
};

}  // namespace testing_support
