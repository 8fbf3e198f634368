// The background music: the gameplay pick that never plays the last of two or more songs, the song
// end half a second early, the skips and the jump to the end.
#include <set>

#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/GameObject.h"
#include "presentation/MusicController.h"
#include "support/WorldFixture.h"

namespace {

// Each test calls Build for the number of songs it needs; Restart followed by another Build gives
// a new setup within the same test.
class MusicControllerTest : public testing_support::WorldFixture {
protected:
    host::AudioClip* Song(const char* name, float length) {
        host::AudioClip c;
        c.name = name;
        c.length = length;
        // Returns the address of the clip the audio system hands back, not of the local one, which
        // is gone after the return.
        return &world().audio().AddClip(c);
    }

    // Wires the controller with the menu song on its source, then runs one frame so that its
    // start-up is over before the test goes on. songs may be at most 3, the number of names below.
    void Build(int songs, bool inGame = false) {
        world().BeginBuild();
        gameScreen = &world().CreateObject("Game");
        // Whether this object is active is what makes the controller start with gameplay music or
        // leave the source as it is.
        gameScreen->SetActive(inGame);
        host::GameObject& o = world().CreateObject("Music");
        music = &o.AddComponent<MusicController>();
        music->gameScreen = gameScreen;
        music->aSource = &o.AddComponent<host::AudioSource>();
        music->menuMusic = Song("MainMenu", 100.0f);
        const char* names[] = {"NebulaRun", "VizaraiDrift", "ArkunalAssault"};
        for (int i = 0; i < songs; ++i) music->allGameplayMusic.push_back(Song(names[i], 180.0f));
        music->aSource->clip = music->menuMusic;
        music->aSource->playOnAwake = true;
        world().EndBuild();
        Step();
        // Lines from the start-up are dropped, so a test only sees what its own calls log.
        log().ClearCaptured();
    }

    host::AudioClip* Playing() const { return music->aSource->clip; }

    host::GameObject* gameScreen = nullptr;
    MusicController* music = nullptr;
};

TEST_F(MusicControllerTest, TheGameplayPickNeverPlaysTheLastOfTwoOrMoreSongs) {
    struct Case {
        int songs;
        std::set<std::string> picked;
    };
    // The last index is left out of the draw when there are at least two songs: three songs leave
    // 0 and 1, two leave only 0. Other tests use two songs to get a pick that is certain.
    for (const Case& c : {Case{1, {"NebulaRun"}}, Case{2, {"NebulaRun"}}, Case{3, {"NebulaRun", "VizaraiDrift"}}}) {
        SCOPED_TRACE(testing::Message() << c.songs << " songs");
        Restart();
        Build(c.songs);
        std::set<std::string> picked;
        // The sets must match exactly, so with three songs there have to be enough picks for both
        // allowed ones to turn up.
        for (int i = 0; i < 200; ++i) {
            music->InstantChangeMusic();
            picked.insert(Playing()->name);
            EXPECT_TRUE(music->aSource->isPlaying());
            EXPECT_EQ(music->aSource->time(), 0.0f) << "from the start";
        }
        EXPECT_EQ(picked, c.picked);
    }
}

TEST_F(MusicControllerTest, AnEmptyListPlaysNothingNew) {
    Build(0);
    music->InstantChangeMusic();
    EXPECT_EQ(Playing(), music->menuMusic);
    music->Skip60Sec();
    // The first skip stays within the 100 s of the menu song; the second would pass its end and
    // asks for a new song, which an empty list cannot give.
    music->Skip60Sec();
    EXPECT_EQ(Playing(), music->menuMusic);
}

// The choice is made during the start-up in Build; the test itself never calls for a song.
TEST_F(MusicControllerTest, TheControllerStartsGameplayMusicWhenTheGameScreenIsUp) {
    Build(2, true);
    EXPECT_EQ(Playing()->name, "NebulaRun");
    Restart();
    Build(2, false);
    EXPECT_EQ(Playing(), music->menuMusic) << "otherwise what the source was given";
}

TEST_F(MusicControllerTest, SkipsJumpOrChangeSong) {
    struct Case {
        const char* name;
        bool menu;
        float at;
        void (MusicController::*skip)();
        bool changes;
        float to;
    };
    // A skip that lands on the end or before it just moves the time: 170 + 10 is 180 and stays.
    // One that passes the end changes the song: 151 + 30 is 181. The menu song is 100 s long, so
    // 50 + 60 changes and 30 + 60 moves to 90.
    const Case cases[] = {
        {"10 s at 175 of 180", false, 175.0f, &MusicController::Skip10Sec, true, 0.0f},
        {"10 s at 165 of 180", false, 165.0f, &MusicController::Skip10Sec, false, 175.0f},
        {"10 s at 170 of 180", false, 170.0f, &MusicController::Skip10Sec, false, 180.0f},
        {"30 s at 100 of 180", false, 100.0f, &MusicController::Skip30Sec, false, 130.0f},
        {"30 s at 151 of 180", false, 151.0f, &MusicController::Skip30Sec, true, 0.0f},
        {"60 s of the menu song with 50 left", true, 50.0f, &MusicController::Skip60Sec, true, 0.0f},
        {"60 s of the menu song with 70 left", true, 30.0f, &MusicController::Skip60Sec, false, 90.0f},
    };
    Build(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.menu) music->PlayMenuMusic();
        else music->InstantChangeMusic();
        host::AudioClip* before = Playing();
        // Set after the song is chosen, since starting a song puts the time back to 0.
        music->aSource->SetTime(c.at);
        (music->*c.skip)();
        if (c.changes) {
            EXPECT_EQ(Playing()->name, "NebulaRun") << "a gameplay song, even from the menu song";
            // With two songs the pick is always the same one, so for the gameplay cases the time
            // of 0 is the only sign of a change.
            EXPECT_EQ(music->aSource->time(), 0.0f);
        } else {
            EXPECT_EQ(Playing(), before);
            EXPECT_EQ(music->aSource->time(), c.to);
        }
    }
}

TEST_F(MusicControllerTest, SongsChangeHalfASecondBeforeTheirEnd) {
    Build(2);
    music->InstantChangeMusic();
    music->GoToTheEndOfTheSong();
    // The jump goes to 5 seconds before the end, 180 - 5, which leaves 4.5 s until the change at
    // 179.5.
    EXPECT_EQ(music->aSource->time(), 175.0f);
    // The next song is the same clip again, so the change is recognised by a new play and not by
    // the name.
    const int plays = music->aSource->playCount();
    int frames = 0;
    while (music->aSource->playCount() == plays && frames < 1000) {
        Step();
        ++frames;
    }
    // The source moves on after the frame steps, so the rule sees 4.5 s one frame later.
    EXPECT_NEAR(frames / 60.0f, 4.5f, 2.0f / 60.0f);
    EXPECT_TRUE(Logged("<color=cyan>Song ended. Changing clip.</color>"));
    EXPECT_EQ(Playing()->name, "NebulaRun");
    EXPECT_LT(music->aSource->time(), 0.02f) << "from the start (and one frame played)";

    // The menu song restarts itself.
    log().ClearCaptured();
    music->PlayMenuMusic();
    music->GoToTheEndOfTheSong();
    EXPECT_EQ(music->aSource->time(), 95.0f);
    // From 95 s this reaches 99.6, just past the change point of 99.5, so the restarted song has
    // played only about 0.1 s.
    Advance(4.6f);
    EXPECT_TRUE(Logged("<color=yellow> Playing main menu song again</color>"));
    EXPECT_FALSE(Logged("<color=cyan>Song ended. Changing clip.</color>"));
    EXPECT_EQ(Playing(), music->menuMusic);
    EXPECT_LT(music->aSource->time(), 0.2f);
}

TEST_F(MusicControllerTest, AMenuSongOfAnotherNameHandsOverToGameplay) {
    Build(2);
    // The clip is still the controller's menuMusic; only its name differs. So the name, not the
    // pointer, decides whether the song repeats or gives way to gameplay music.
    music->menuMusic->name = "Intro";
    music->PlayMenuMusic();
    music->GoToTheEndOfTheSong();
    Advance(4.6f);
    EXPECT_TRUE(Logged("<color=cyan>Song ended. Changing clip.</color>"));
    EXPECT_EQ(Playing()->name, "NebulaRun");
}

TEST_F(MusicControllerTest, ASourceWithoutAClipOrNoSourceAtAllIsLeftAlone) {
    Build(2);
    // The frames run the check for the end of a song and the calls ask for the clip's length, so
    // each must first see that there is a clip.
    music->aSource->clip = nullptr;
    Step(3);
    music->GoToTheEndOfTheSong();
    music->Skip10Sec();
    EXPECT_EQ(music->aSource->clip, nullptr);
    music->aSource = nullptr;
    Step(3);
    music->GoToTheEndOfTheSong();
    music->InstantChangeMusic();
    music->PlayMenuMusic();
    // Build emptied the log, so no line here means that none of these calls went as far as
    // changing a song.
    EXPECT_TRUE(log().Lines().empty());
}

}  // namespace
