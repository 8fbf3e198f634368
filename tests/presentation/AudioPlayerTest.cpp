// The interface's sound effects, by exact name, as one-shots over whatever the source plays.
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "presentation/AudioPlayer.h"
#include "support/WorldFixture.h"

namespace {

// Plays sounds by name through one AudioPlayer and checks which clip the source starts as a
// one-shot. Music is set as the source's own clip and started first, so each case can also see
// that the call left it alone. Every case waits for the previous one-shot to end, which makes a
// count of one proof that this call started it.
class AudioPlayerTest : public testing_support::WorldFixture {};

TEST_F(AudioPlayerTest, EachNamePlaysItsClipOnceOverTheSource) {
    host::GameObject& o = world().CreateObject("AudioPlayer");
    auto& player = o.AddComponent<AudioPlayer>();
    player.aSource = &o.AddComponent<host::AudioSource>();
    host::AudioClip clips[10];
    host::AudioClip music;
    music.length = 100.0f;
    for (auto& c : clips) c.length = 1.0f;
    host::AudioClip* AudioPlayer::*fields[] = {
        &AudioPlayer::startButtonSfx, &AudioPlayer::settingsButtonSfx, &AudioPlayer::purhcasedSfx,
        &AudioPlayer::notEnoughCurrencySfx, &AudioPlayer::muteButtonSfx, &AudioPlayer::counterSfx,
        &AudioPlayer::coinSfx, &AudioPlayer::playerHit, &AudioPlayer::equipShip, &AudioPlayer::regularButton};
    // Each field gets its own clip, so a name wired to the wrong field shows up as a different
    // pointer.
    for (size_t i = 0; i < 10; ++i) player.*fields[i] = &clips[i];
    player.aSource->clip = &music;
    player.aSource->Play();

    struct Case {
        const char* name;
        host::AudioClip* clip;  // null: nothing plays
    };
    // Names match exactly: a capital or a trailing space finds nothing. The counter clip, index 5,
    // is assigned above, yet "counter" still plays nothing.
    const Case cases[] = {
        {"start", &clips[0]},     {"settings", &clips[1]},  {"purchased", &clips[2]}, {"notEnough", &clips[3]},
        {"mute", &clips[4]},      {"coin", &clips[6]},      {"playerHit", &clips[7]}, {"equip", &clips[8]},
        {"regularbtn", &clips[9]}, {"counter", nullptr},    {"Coin", nullptr},        {"", nullptr},
        {"purhcased", nullptr},   {"coin ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 120 && player.aSource->oneShotsPlaying() > 0; ++i) Step();
        ASSERT_EQ(player.aSource->oneShotsPlaying(), 0);
        player.PlaySound(c.name);
        EXPECT_EQ(player.aSource->oneShotsPlaying(), c.clip ? 1 : 0);
        if (c.clip) {
            EXPECT_EQ(player.aSource->oneShots()[0].clip, c.clip);
        }
        EXPECT_EQ(player.aSource->clip, &music) << "the source's own clip plays on";
        EXPECT_TRUE(player.aSource->isPlaying());
    }
    EXPECT_TRUE(log().Lines().empty()) << "an unknown name reports nothing";

    // With no clip, and then with no source, the call must simply return; getting past these lines
    // is the check.
    player.coinSfx = nullptr;
    player.PlaySound("coin");
    player.aSource = nullptr;
    player.PlaySound("start");
}

}  // namespace
