// The developer's read-out and its commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProgressionFixture.h"
#include "host/GameObject.h"
#include "host/Text.h"
#include "host/World.h"
#include "progression/RealDebug.h"

namespace {

using testing_support::ProgressionFixture;

// Starts the manager with a RealDebug wired in through the StartManager callback. The member debug
// stays null until Start() has run, so a test calls Start() before it touches the read-out.
class RealDebugTest : public ProgressionFixture {
protected:
    GameManager& Start() {
        return StartManager([this](GameManager& gm) {
            host::GameObject& o = world().CreateObject("RealDebug");
            debug = &o.AddComponent<RealDebug>();
            host::GameObject& text = world().CreateObject("RealDebugText", &o);
            debug->text = &text.AddComponent<host::Text>();
            // An inactive text object is the hidden state that shown() reports as false until
            // ToggleShown.
            text.SetActive(false);
            gm.rDebug = debug;
        });
    }
    RealDebug* debug = nullptr;
};

TEST_F(RealDebugTest, TheReadOutShowsTheDailiesAndOnlyTheLatestMessage) {
    PlayerData save = PlayerData::FirstStart();
    save.firstTimePlaying = false;
    save.lastDatePlayed = 5;
    save.daily1Tag = "coin";
    save.daily1Progress = 3.0f;
    // Daily 3 alone has reached its goal (5 of 5), which is why the read-out counts one completed
    // daily. Whole floats print without a fraction, so 3.0 becomes 3, while 2.5 keeps its half.
    save.daily1Goal = 10.0f;
    save.daily2Tag = "enemy";
    save.daily2Progress = 2.5f;
    save.daily2Goal = 6.0f;
    save.daily3Tag = "asteroid";
    save.daily3Progress = 5.0f;
    save.daily3Goal = 5.0f;
    save.openedChest = true;
    WriteSave(save);
    Start();
    debug->AddText("first");
    debug->AddText("<color=green>(AD) Ad started.</color>");
    EXPECT_EQ(debug->text->text(),
              "Dailies:\n"
              "Current day: 5\n"
              "coinsDaily:3/10\n"
              "enemyDaily:2.5/6\n"
              "asteroidDaily:5/5\n"
              "Completed how many dailies: 1\n"
              "Claimed dailies? True\n"
              "<color=green>(AD) Ad started.</color>\n");
}

TEST_F(RealDebugTest, ItIsHiddenUntilShownAndRunsTheDeveloperCommands) {
    GameManager& gm = Start();
    EXPECT_FALSE(debug->shown());
    debug->ToggleShown();
    EXPECT_TRUE(debug->shown());
    EXPECT_TRUE(debug->text->gameObject().activeInHierarchy());

    gm.coins = 99;
    log().ClearCaptured();
    debug->Run(RealDebug::Command::ForceSave);
    EXPECT_EQ(ReadSave()->coins, 99);
    // Cuts out the last line. Starting the search at size - 2 steps over the final newline, so
    // rfind finds the one before it: in "a\nForce Save\n" (13 characters) the search starts at 11,
    // finds 1, and the line begins at 2.
    EXPECT_EQ(debug->text->text().substr(debug->text->text().rfind('\n', debug->text->text().size() - 2) + 1),
              "Force Save\n");

    log().ClearCaptured();
    debug->Run(RealDebug::Command::ForceDailyChange);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Getting random dailies.", "Game saved! Good job!",
                                                 "Game saved! Good job!"}));

    debug->Run(RealDebug::Command::DeleteAllData);
    // Coins stood at 99, so this zero shows that the running manager was reset as well as the file
    // checked next.
    EXPECT_EQ(gm.coins, 0);
    EXPECT_EQ(ReadSave(), PlayerData::FirstStart());
    debug->Run(RealDebug::Command::UpdateStore);  // no store in this scene: nothing to refresh
    EXPECT_NE(debug->text->text().find("Update Store\n"), std::string::npos);
}

}  // namespace
