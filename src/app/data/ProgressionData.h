#pragma once
// The designer data of progression: the challenge table and the chest's reward (dailies.json),
// and the advertising setup (adverts.json: the service's game identifier and placements, the
// coins per advert, the daily limit and the cooldown, and the simulated video's timings).
//
// Read as part of GameData, by the same strict rules: a table of fewer than three challenges, an
// unknown tag, a negative goal bound or a minGoal above its maxGoal, a game identifier that is not
// seven digits, or a placement not in the list is refused with the file, the entry and the field.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "host/Advertising.h"
#include "progression/Daily.h"


struct ProgressionData {
    /// The challenge table in designer order (the game manager points at these records).
    std::deque<Daily> dailies;
    int dailyChestRewardAmount = 0;

    struct Adverts {
        std::string gameId;
        bool testMode = false;
        /// The placement that pays coins after a run.
        std::string coinsPlacement;
        int coinPerAdAfterRun = 50;
        int dailyAdLimit = 20;
        float cooldownBetweenAds = 60.0f;
        /// What the advertising service serves (placements, default placement, timings).
        host::AdvertisingConfig service;
    } adverts;

    /// The files read, in the data folder.
    static const std::vector<std::string>& FileNames();
    /// The tags a challenge may count.
    static const std::vector<std::string>& Tags();
    /// Reads both files from `files` (texts by file name); false with `error` on the first fault.
    static bool Read(const std::map<std::string, std::string>& files, ProgressionData& out, std::string& error);
};
