// The game manager's daily challenges: the day check, the draw, the binding by tag, the display
// refresh and the chest.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/GameManager.h"
#include "host/Animator.h"
#include "host/Calendar.h"
#include "host/GameObject.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "host/TextFormat.h"
#include "host/Toggle.h"
#include "host/World.h"
#include "progression/Daily.h"

namespace {

/// One slot's fields, so the three slots share one loop.
struct Slot {
    float& progress;
    float& goal;
    std::optional<std::string>& tag;
    Daily*& record;
};

/// A number followed by a short suffix ("7/", "2/3"), shown without building a string.
void Show(host::Text* text, std::string_view number, std::string_view suffix = {}) {
    if (!text) return;
    char shown[64];
    const size_t n = std::min(number.size(), sizeof(shown) - suffix.size());
    if (n > 0) std::memcpy(shown, number.data(), n);
    if (!suffix.empty()) std::memcpy(shown + n, suffix.data(), suffix.size());  // an empty view may hold null
    text->SetText(std::string_view(shown, n + suffix.size()));
}

constexpr std::string_view kChestLine = "completed 3 dailies, animating chest";

}  // namespace

Daily* GameManager::FindDailyByTag(const std::optional<std::string>& tag, Daily* current) const {
    if (!tag) return current;
    for (Daily* entry : allDailies)
        if (entry && entry->tag == *tag) current = entry;
    return current;
}

void GameManager::CheckDailyDay() {
    host::Log& log = world().log();
    // The day of the month only: the same day of a later month counts as the same day.
    currentDate = world().calendar().DayOfMonth();
    if (firstTimePlaying) {
        log.Info("First time playing!");
        GetRandomDailies();
    } else {
        const bool sameDay = currentDate == lastDatePlayed;
        log.Info(host::Concat("Last time played: ", host::TextFormat::Int(lastDatePlayed), " | today: ",
                              host::TextFormat::Int(currentDate),
                              sameDay ? ". Same day, not changing daily" : ". New day, changing daily"));
        if (sameDay) {
            GetDailiesByTag();
        } else {
            adsWatchedToday = 0;
            GetRandomDailies();
        }
    }
    firstTimePlaying = false;
    lastDatePlayed = currentDate;
    Save();
}

void GameManager::GetRandomDailies() {
    world().log().Info("Getting random dailies.");
    openedChest = false;

    std::vector<Daily*> candidates(allDailies.begin(), allDailies.end());
    const std::array<Slot, 3> slots{{{daily1Progress, daily1Goal, daily1Tag, daily1},
                                     {daily2Progress, daily2Goal, daily2Tag, daily2},
                                     {daily3Progress, daily3Goal, daily3Tag, daily3}}};
    for (const Slot& slot : slots) {
        // The data loader refuses a table of fewer than three; a shorter one leaves slots as
        // they are rather than read past the list.
        if (candidates.empty()) break;
        // The range ends one short of the list, so with two or more candidates left the last
        // one is never taken.
        const int n = static_cast<int>(candidates.size());
        const int r = n <= 1 ? 0 : world().chance().Range(0, n - 1);
        Daily* picked = candidates[static_cast<size_t>(r)];
        candidates.erase(candidates.begin() + r);
        if (!picked) continue;
        slot.record = picked;
        slot.tag = picked->tag;
        slot.progress = 0.0f;
        slot.goal = static_cast<float>(world().chance().Range(picked->minGoal, picked->maxGoal));
    }

    Save();
    SetupDailyDisplay();
}

void GameManager::GetDailiesByTag() {
    host::Log& log = world().log();
    if (daily1Tag) {
        log.Info("Daily 1 not null.");
        daily1 = FindDailyByTag(daily1Tag, daily1);
    } else {
        log.Info("Daily 1 null. Getting random daily.");
        GetRandomDailies();
    }
    if (daily2Tag) {
        daily2 = FindDailyByTag(daily2Tag, daily2);
    } else {
        GetRandomDailies();
    }
    if (daily3Tag) {
        daily3 = FindDailyByTag(daily3Tag, daily3);
    } else {
        GetRandomDailies();
    }
    SetupDailyDisplay();
}

void GameManager::SetupDailyDisplay() {
    const std::array<Slot, 3> slots{{{daily1Progress, daily1Goal, daily1Tag, daily1},
                                     {daily2Progress, daily2Goal, daily2Tag, daily2},
                                     {daily3Progress, daily3Goal, daily3Tag, daily3}}};
    for (host::Toggle* t : dailyToggles)
        if (t) t->SetIsOn(false);
    howManyDailies = 0;

    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].record && dailyTitles[i]) dailyTitles[i]->SetText(slots[i].record->text);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        const float goal = slots[i].goal;
        const float share = goal == 0.0f ? 0.0f : std::clamp(slots[i].progress / goal, 0.0f, 1.0f);
        if (dailySliders[i]) dailySliders[i]->SetValue(share);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].progress > slots[i].goal) slots[i].progress = slots[i].goal;
        Show(dailySliderText[i], host::TextFormat::Float(slots[i].progress), "/");
        Show(dailySliderTextB[i], host::TextFormat::Float(slots[i].goal));
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].progress >= slots[i].goal) {
            ++howManyDailies;
            if (dailyToggles[i]) dailyToggles[i]->SetIsOn(true);
        }
    }

    Show(dailyThreeText, host::TextFormat::Int(howManyDailies), "/3");
    if (dailyThree) dailyThree->SetValue(static_cast<float>(howManyDailies) / 3.0f);

    if (openedChest) {
        if (dailyRewardPopUp) dailyRewardPopUp->SetActive(false);
    } else if (howManyDailies == 3) {
        world().log().Info(kChestLine);
        completed3Dailies = true;
        if (dailyChest) dailyChest->SetTrigger("activate");
    }
}

void GameManager::CheckDailyChestAnim() {
    // The count of the last refresh; nothing is recounted here.
    if (howManyDailies != 3 || openedChest) return;
    world().log().Info(kChestLine);
    completed3Dailies = true;
    if (dailyChest) dailyChest->SetTrigger("activate");
}

void GameManager::OpenDailyChest() {
    // Whatever calls it, the chest pays once per draw and only once all three are complete.
    if (howManyDailies != 3 || openedChest) {
        world().log().Warning(openedChest ? "The daily chest is already open." : "The daily chest is not ready yet.");
        return;
    }
    Show(dailyRewardText, host::TextFormat::Int(dailyChestRewardAmount), "!");
    coins += dailyChestRewardAmount;
    NotifyAquiredCoins(dailyChestRewardAmount);
    if (dailyRewardPopUp) {
        dailyRewardPopUp->SetActive(false);
        dailyRewardPopUp->SetActive(true);
    }
    openedChest = true;
    if (dailyChest) dailyChest->SetTrigger("deactivate");
    UpdateAllCoinDisplays();
    Save();
}

void GameManager::ForceDailyChange() {
    GetRandomDailies();
    Save();
}
