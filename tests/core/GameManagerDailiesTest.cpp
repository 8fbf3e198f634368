// The daily challenges: the day check, the draw, the binding by tag, the display and the chest.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/ProgressionFixture.h"
#include "host/Animator.h"
#include "host/GameObject.h"
#include "host/Slider.h"
#include "host/Text.h"
#include "host/Toggle.h"
#include "host/World.h"

namespace {

using testing_support::ProgressionFixture;

// Follows the daily challenges through GameManager from start to payout. A test first prepares the
// fixture's table of entries, the day in `today` or a save from Earlier, then calls Start: the
// waking manager loads the save, keeps or redraws the slots by the day, and binds them to table
// entries. SetupDailyDisplay clamps progress, counts finished slots and arms the chest, which
// OpenDailyChest then pays out. Preparation has to precede Start, and a second Start in one test
// follows Restart. Results are read from fields, widgets, the captured log and the saved file.
class GameManagerDailiesTest : public ProgressionFixture {
protected:
    /// The manager with every daily widget, loading the save as it wakes.
    GameManager& Start() {
        return StartManager([this](GameManager& gm) { AddDailyWidgets(gm); });
    }

    /// A save of an earlier start: checked on day `lastDay`, three slots of the given tags.
    static PlayerData Earlier(int lastDay, const char* t1 = "coin", const char* t2 = "enemy",
                              const char* t3 = "asteroid") {
        // Begins with the first-start data so that fields not set here hold their usual values.
        PlayerData d = PlayerData::FirstStart();
        d.firstTimePlaying = false;
        d.lastDatePlayed = lastDay;
        // Not zero, so that a reset of the count on a new day can be told from a count that was
        // kept.
        d.adsWatchedToday = 7;
        d.daily1Tag = t1;
        d.daily2Tag = t2;
        d.daily3Tag = t3;
        // Each goal lies above its progress (4 of 12, 1 of 6, 2 of 5), so no slot starts out
        // complete.
        d.daily1Progress = 4.0f;
        d.daily1Goal = 12.0f;
        d.daily2Progress = 1.0f;
        d.daily2Goal = 6.0f;
        d.daily3Progress = 2.0f;
        d.daily3Goal = 5.0f;
        return d;
    }

    static std::vector<std::string> SlotTags(const GameManager& gm) {
        return {gm.daily1Tag.value_or("(null)"), gm.daily2Tag.value_or("(null)"), gm.daily3Tag.value_or("(null)")};
    }
};

TEST_F(GameManagerDailiesTest, FirstStartDrawsTwiceAndTheSecondDrawIsSaved) {
    GameManager& gm = Start();
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Getting random dailies."), 2);
    EXPECT_TRUE(Logged("Daily 1 null. Getting random daily."));
    EXPECT_TRUE(Logged("First time playing!"));
    const PlayerData saved = ReadSave().value();
    // The second draw replaces the first, so the file is compared with the fields as they stand
    // after both.
    EXPECT_EQ(saved.daily1Tag, gm.daily1Tag);
    EXPECT_EQ(saved.daily2Tag, gm.daily2Tag);
    EXPECT_EQ(saved.daily3Tag, gm.daily3Tag);
    EXPECT_EQ(saved.daily3Goal, gm.daily3Goal);
    EXPECT_FALSE(saved.firstTimePlaying);
    EXPECT_EQ(saved.lastDatePlayed, 5);
    EXPECT_EQ(gm.currentDate, 5);
    // Three different entries, their records bound, progress 0 and goals within their bounds.
    const Daily* bound[3] = {gm.daily1, gm.daily2, gm.daily3};
    const float goals[3] = {gm.daily1Goal, gm.daily2Goal, gm.daily3Goal};
    // The set drops repeated pointers, so a size of 3 means that no entry was drawn for two slots.
    std::set<const Daily*> distinct(std::begin(bound), std::end(bound));
    EXPECT_EQ(distinct.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Stops the test before the lines below dereference an unbound slot.
        ASSERT_NE(bound[i], nullptr);
        EXPECT_GE(goals[i], static_cast<float>(bound[i]->minGoal));
        EXPECT_LT(goals[i], static_cast<float>(bound[i]->maxGoal));
    }
    // One sum is enough here, as progress that starts at 0 and counts up has no negative part to
    // cancel out.
    EXPECT_EQ(gm.daily1Progress + gm.daily2Progress + gm.daily3Progress, 0.0f);
}

TEST_F(GameManagerDailiesTest, TheDayOfTheMonthDecidesWhetherTheDailiesChange) {
    struct Case {
        const char* what;
        int lastDay;
        host::Date today;
        bool same;
    };
    // Only the day number is compared, for equality. The 5th of March and the 5th of April count
    // as the same day, and going from 31 to 1 is a change although the number is lower.
    const Case cases[] = {
        {"same day", 5, {2026, 3, 5}, true},
        {"the same day of a later month", 5, {2026, 4, 5}, true},
        {"the same day of a later year", 5, {2027, 1, 5}, true},
        {"the next day", 5, {2026, 3, 6}, false},
        {"an earlier day", 31, {2026, 4, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the manager of the previous case before the day and the save are replaced, as both
        // are read during Start.
        Restart();
        today = c.today;
        WriteSave(Earlier(c.lastDay));
        GameManager& gm = Start();
        const std::string expected = "Last time played: " + std::to_string(c.lastDay) + " | today: " +
                                     std::to_string(c.today.day) +
                                     (c.same ? ". Same day, not changing daily" : ". New day, changing daily");
        EXPECT_TRUE(Logged(expected)) << expected;
        EXPECT_EQ(Logged("Getting random dailies."), !c.same);
        EXPECT_EQ(gm.adsWatchedToday, c.same ? 7 : 0);
        if (c.same) {
            EXPECT_EQ(SlotTags(gm), (std::vector<std::string>{"coin", "enemy", "asteroid"}));
            EXPECT_EQ(gm.daily1Progress, 4.0f);
            EXPECT_EQ(gm.daily1Goal, 12.0f);
            // The binding points into the fixture's table and does not copy the entry; "coin" is
            // its first tag.
            EXPECT_EQ(gm.daily1, &table[0]);
        } else {
            EXPECT_EQ(gm.daily1Progress + gm.daily2Progress + gm.daily3Progress, 0.0f);
        }
        const PlayerData saved = ReadSave().value();
        // Start writes the save again with today's day in both outcomes, so the next start
        // compares against this one.
        EXPECT_EQ(saved.lastDatePlayed, c.today.day);
        EXPECT_EQ(saved.adsWatchedToday, c.same ? 7 : 0);
    }
}

TEST_F(GameManagerDailiesTest, GoalsAreDrawnFromMinGoalUpToButNotMaxGoal) {
    struct Case {
        int minGoal, maxGoal;
        std::set<float> goals;
    };
    // The upper bound is left out: 5 to 10 gives 5 through 9, and 0 to 1 gives just 0. Equal
    // bounds leave no range at all and give the bound itself, 4.
    for (const Case& c : {Case{5, 10, {5, 6, 7, 8, 9}}, Case{4, 4, {4}}, Case{0, 1, {0}}}) {
        SCOPED_TRACE(c.minGoal);
        Restart();
        // All entries get the same bounds, so it does not matter which three are drawn.
        for (Daily& d : table) {
            d.minGoal = c.minGoal;
            d.maxGoal = c.maxGoal;
        }
        GameManager& gm = Start();
        std::set<float> seen;
        // Thirty redraws give 90 goals for at most five possible values, so a value that can be
        // drawn is very unlikely to be missed.
        for (int i = 0; i < 30; ++i) {
            gm.ForceDailyChange();
            // Collected after the redraw, so the goals present right after Start, which may come
            // from a save of the previous case, are not counted.
            seen.insert({gm.daily1Goal, gm.daily2Goal, gm.daily3Goal});
        }
        EXPECT_EQ(seen, c.goals);
    }
}

TEST_F(GameManagerDailiesTest, TheDrawNeverOffersTheLastEntryOfFourOrMore) {
    GameManager& gm = Start();
    std::set<const Daily*> drawn;
    // Enough redraws for each entry that can be drawn to turn up; the size check below relies on
    // that.
    for (int i = 0; i < 60; ++i) {
        gm.ForceDailyChange();
        drawn.insert({gm.daily1, gm.daily2, gm.daily3});
    }
    // One less than the table, so all the other entries were drawn. This also shows that the last
    // one is not missing by mere chance.
    EXPECT_EQ(drawn.size(), table.size() - 1);
    EXPECT_FALSE(drawn.count(&table.back())) << "the last entry stays out of every draw";
}

TEST_F(GameManagerDailiesTest, WithExactlyThreeEntriesSlotThreeHoldsTheLastAndKeepsItsProgress) {
    // Resized before Start because the manager's slots point into the table.
    table.resize(3);
    GameManager& gm = Start();
    for (int i = 0; i < 20; ++i) {
        gm.ForceDailyChange();
        // With four or more entries the last is left out, but with three it is needed to fill the
        // slots and lands in the third on each redraw.
        EXPECT_EQ(gm.daily3, &table[2]);
    }
    gm.daily3Progress = 2.0f;
    gm.Save();

    // The binding searches every entry, so the last one is found again at the next start.
    Restart();
    // The first start and the redraws logged the very lines that must be absent below, so they are
    // dropped here.
    log().ClearCaptured();
    GameManager& again = Start();
    EXPECT_FALSE(Logged("One of the dailies is null. Getting random dailies."));
    EXPECT_FALSE(Logged("Getting random dailies."));
    EXPECT_EQ(again.daily3, &table[2]);
    EXPECT_EQ(again.daily3Progress, 2.0f);
}

TEST_F(GameManagerDailiesTest, BindingByTagTakesTheLaterOfTwoEntriesWithTheSameTag) {
    // Now table[0] and table[3] both carry "coin". The search does not stop at the first match, so
    // the later entry is the one that stays bound.
    table[3] = {"coin", "A hoard of coins", 50, 60, "bigCoins"};
    WriteSave(Earlier(5, "enemy", "coin", "asteroid"));
    GameManager& gm = Start();
    EXPECT_EQ(gm.daily2, &table[3]);
    // The save held 6, which lies outside the 50 to 60 of the entry now bound; binding does not
    // draw a new goal.
    EXPECT_EQ(gm.daily2Goal, 6.0f) << "the goal stays the drawn one";
    EXPECT_EQ(gm.dailyTitles[1]->text(), "A hoard of coins") << "the title follows the bound entry";
}

TEST_F(GameManagerDailiesTest, ASlotWithoutTagOrRecordDrawsAfresh) {
    struct Case {
        const char* what;
        PlayerData save;
        const char* line;
    };
    PlayerData nullSecond = Earlier(5);
    // Makes the tag null, which is a different case from an empty string.
    nullSecond.daily2Tag.reset();
    const Case cases[] = {
        {"a null second tag", nullSecond, "Getting random dailies."},
        {"a tag no entry carries", Earlier(5, "coin", "comet", "asteroid"),
         "One of the dailies is null. Getting random dailies."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        WriteSave(c.save);
        GameManager& gm = Start();
        EXPECT_TRUE(Logged(c.line));
        EXPECT_TRUE(Logged("Daily 1 not null."));
        EXPECT_TRUE(gm.daily1 && gm.daily2 && gm.daily3);
        // The day has not changed, so the draw comes from the slot that could not be bound and not
        // from the date.
        EXPECT_TRUE(Logged("Last time played: 5 | today: 5. Same day, not changing daily"));
    }
}

TEST_F(GameManagerDailiesTest, TheDisplayClampsProgressAndShowsWholeNumbersPlain) {
    GameManager& gm = Start();
    // Three different cases: 14 of 10 is over the goal, 7 of 10 is under it, and 2.5 of 0 has a
    // goal that cannot be divided by.
    gm.daily1Progress = 14.0f;
    gm.daily1Goal = 10.0f;
    gm.daily2Progress = 7.0f;
    gm.daily2Goal = 10.0f;
    gm.daily3Progress = 2.5f;
    gm.daily3Goal = 0.0f;
    gm.SetupDailyDisplay();
    // The clamped value is written back to the field, not just shown, which is why the save at the
    // end holds 10 as well.
    EXPECT_EQ(gm.daily1Progress, 10.0f);
    // The fraction is spread over two texts: the progress with its slash in one, the goal in the
    // other.
    EXPECT_EQ(gm.dailySliderText[0]->text(), "10/");
    EXPECT_EQ(gm.dailySliderTextB[0]->text(), "10");
    EXPECT_EQ(gm.dailySliders[0]->value(), 1.0f);
    EXPECT_TRUE(gm.dailyToggles[0]->isOn());
    EXPECT_EQ(gm.dailySliderText[1]->text(), "7/");
    EXPECT_FLOAT_EQ(gm.dailySliders[1]->value(), 0.7f);
    EXPECT_FALSE(gm.dailyToggles[1]->isOn());
    EXPECT_EQ(gm.dailySliders[2]->value(), 0.0f) << "a goal of 0 fills no bar";
    // Progress of 2.5 is clamped to the goal of 0. The slot then counts as complete, since 0
    // reaches 0, even though its bar stays empty.
    EXPECT_EQ(gm.dailySliderText[2]->text(), "0/");
    EXPECT_TRUE(gm.dailyToggles[2]->isOn());
    // Slots 1 and 3 are complete and slot 2 is not, hence 2/3 in the text and in the bar.
    EXPECT_EQ(gm.howManyDailies, 2);
    EXPECT_EQ(gm.dailyThreeText->text(), "2/3");
    EXPECT_FLOAT_EQ(gm.dailyThree->value(), 2.0f / 3.0f);
    EXPECT_EQ(gm.dailyTitles[0]->text(), gm.daily1->text);

    gm.Save();
    EXPECT_EQ(ReadSave()->daily1Progress, 10.0f) << "14 of 10 is saved as 10";
}

TEST_F(GameManagerDailiesTest, GoalsOfZeroAfterDeleteAllDataCountAsCompleteAndArmTheChest) {
    GameManager& gm = Start();
    gm.DeleteAllData();
    // The list below is compared whole, so the lines logged by Start and the deletion have to go
    // first.
    log().ClearCaptured();
    gm.SetupDailyDisplay();
    EXPECT_EQ(gm.howManyDailies, 3);
    EXPECT_TRUE(gm.completed3Dailies);
    EXPECT_EQ(Lines(), std::vector<std::string>{"completed 3 dailies, animating chest"});
    EXPECT_EQ(gm.dailyChest->lastTrigger(), "activate");
}

TEST_F(GameManagerDailiesTest, ADistanceDailyCompletedByTheRunArmsTheChestOnlyAtTheNextRefresh) {
    WriteSave(Earlier(5, "coin", "enemy", "distance"));
    GameManager& gm = Start();
    // Slots 1 and 2 are brought to their goals of 12 and 6, leaving the distance slot, at 2 of 5,
    // as the one that decides.
    gm.daily1Progress = 12.0f;
    gm.daily2Progress = 6.0f;
    gm.currentSessionDistanceTraveled = 9.9f;
    gm.SetupDailyDisplay();  // the ship's end-of-run refresh, before the distance is added
    gm.GameOver(false);
    // The distance is cut to whole units before it is added: 9.9 counts as 9, and 2 + 9 gives 11.
    // It stays above the goal of 5 until the next refresh clamps it.
    EXPECT_EQ(gm.daily3Progress, 11.0f);
    gm.EndAd();
    EXPECT_EQ(gm.dailyChest->triggerCount(), 0u) << "the return counts with the refresh before the distance";
    // This refresh sees 11 of 5, counts three finished slots and arms the chest.
    gm.SetupDailyDisplay();
    EXPECT_EQ(gm.dailyChest->lastTrigger(), "activate");
    gm.EndAd();
    // One trigger came from the refresh and the second from this EndAd.
    EXPECT_EQ(gm.dailyChest->RecentCount("activate"), 2) << "once armed, each return fires it again";
}

TEST_F(GameManagerDailiesTest, TheChestPaysOncePerDrawAndOnlyWhenArmed) {
    GameManager& gm = Start();
    gm.dailyChestRewardAmount = 100;
    // Set after Start, because loading the save would overwrite it.
    gm.coins = 5;

    gm.OpenDailyChest();
    EXPECT_EQ(gm.coins, 5) << "not armed: nothing paid";
    EXPECT_EQ(Lines(host::LogLevel::Warning), std::vector<std::string>{"The daily chest is not ready yet."});

    // The goals were drawn at random, so progress is copied from them and not set to fixed
    // numbers.
    gm.daily1Progress = gm.daily1Goal;
    gm.daily2Progress = gm.daily2Goal;
    gm.daily3Progress = gm.daily3Goal;
    // Reaching the goals does not arm the chest by itself; the refresh has to count the slots
    // before it is opened.
    gm.SetupDailyDisplay();
    gm.OpenDailyChest();
    // 5 coins and the reward of 100 make 105.
    EXPECT_EQ(gm.coins, 105);
    EXPECT_TRUE(gm.openedChest);
    EXPECT_EQ(gm.dailyChest->lastTrigger(), "deactivate");
    EXPECT_EQ(gm.dailyRewardText->text(), "100!");
    EXPECT_EQ(gm.coinNotificationPopUp->text(), "100!");
    EXPECT_TRUE(gm.dailyRewardPopUp->activeSelf());
    EXPECT_EQ(gm.coinsMainMenu->text(), "105");
    // No Save is called here, so opening the chest must itself write the coins and the opened
    // flag. Both are stored, so a restart does not offer the same reward again.
    EXPECT_EQ(ReadSave()->coins, 105);
    EXPECT_TRUE(ReadSave()->openedChest);

    gm.OpenDailyChest();
    EXPECT_EQ(gm.coins, 105) << "a second opening pays nothing";
    EXPECT_EQ(Lines(host::LogLevel::Warning).back(), "The daily chest is already open.");
    gm.SetupDailyDisplay();
    EXPECT_FALSE(gm.dailyRewardPopUp->activeSelf()) << "an opened chest hides its pop-up";

    gm.ForceDailyChange();
    EXPECT_FALSE(gm.openedChest) << "a new draw closes the chest again";
    EXPECT_TRUE(gm.completed3Dailies) << "and leaves the saved flag as it was";
}

TEST_F(GameManagerDailiesTest, ForceDailyChangeDrawsAndSavesTwice) {
    GameManager& gm = Start();
    // Drops what Start logged, since the whole list is compared: an extra line, a missing one or a
    // changed order fails.
    log().ClearCaptured();
    gm.ForceDailyChange();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Getting random dailies.", "Game saved! Good job!",
                                                 "Game saved! Good job!"}));
}

}  // namespace
