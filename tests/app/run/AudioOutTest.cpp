// A headless run heard through --audio-out: effects (lasers, hits, explosions) rise above the
// music in the first seconds of a run, and music is under them all the time; a whole autoplayed
// session from the splash on has no gap, nothing at full scale, no offset, and the same file on
// every run.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/run/GameRunner.h"
#include "support/WavStats.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::Rms;
using testing_support::Wav;

TEST(AudioOutTest, AHeadlessRunHoldsEffectsAboveTheMusic) {
    testing_support::TempDir dir;
    CommandLine cl;
    cl.headless = true;
    cl.frames = 360;  // six seconds
    cl.dataDir = dir.path();
    cl.gameData = STARLANE_SOURCE_DIR "/data";
    cl.audioOut = dir.path() + "/run.wav";
    ASSERT_EQ(GameRunner::RunHeadless(cl), 0);
    const Wav s = testing_support::ReadWav(cl.audioOut);
    ASSERT_EQ(s.rate, 44100);
    ASSERT_EQ(s.channels, 2);
    const auto rate = static_cast<size_t>(s.rate);
    EXPECT_NEAR(static_cast<double>(s.frames()), 6.0 * s.rate, s.rate * 0.05) << "the run's six seconds";
    // In every quarter second after the music has started, something sounds; some quarters
    // (lasers, hits, explosions) are much louder than the quietest.
    double quietest = 1.0;
    double loudest = 0.0;
    const size_t q = rate / 4;
    for (size_t at = rate; at + q <= s.frames(); at += q) {
        const double r = Rms(s, at, at + q);
        quietest = std::min(quietest, r);
        loudest = std::max(loudest, r);
    }
    EXPECT_GT(quietest, 0.003) << "music under everything";
    EXPECT_GT(loudest, 0.03) << "effects in the first seconds";
    EXPECT_GT(loudest, quietest * 1.5);
    // The same run (from the same fresh start) gives the same file.
    testing_support::TempDir again;
    cl.dataDir = again.path();
    cl.audioOut = again.path() + "/again.wav";
    ASSERT_EQ(GameRunner::RunHeadless(cl), 0);
    EXPECT_EQ(testing_support::ReadWav(cl.audioOut).samples, s.samples);
}

TEST(AudioOutTest, AnAutoplayedSessionFromTheSplashHasNoGapNoClippingAndNoOffset) {
    // Two and a half minutes: the splash, the menu, runs, the results, the advert and the menu again.
    const auto session = [](const testing_support::TempDir& dir) {
        CommandLine cl;
        cl.headless = true;
        cl.autoplay = true;
        cl.runs = 3;
        cl.seed = 11;
        cl.frames = 9000;
        cl.dataDir = dir.path();
        cl.gameData = STARLANE_SOURCE_DIR "/data";
        cl.audioOut = dir.path() + "/session.wav";
        // The frames may run out before the three runs are played (and the run says so); the
        // recording of those frames is whole either way.
        EXPECT_LE(GameRunner::RunHeadless(cl), 1);
        return testing_support::ReadWav(cl.audioOut);
    };
    testing_support::TempDir dir;
    const Wav s = session(dir);
    ASSERT_EQ(s.channels, 2);
    const testing_support::WavStats m = testing_support::Measure(s, 2.0);
    EXPECT_NEAR(m.seconds, 150.0, 0.1);
    EXPECT_EQ(m.silentQuarters, 0) << "no quarter second after the first two is silent";
    EXPECT_EQ(m.fullScale, 0);
    EXPECT_LE(m.peak, 29205) << "nothing above -1 dBFS";
    EXPECT_LT(m.worstMean, 0.002) << "no offset in any 10 s";
    testing_support::TempDir again;
    EXPECT_EQ(session(again).samples, s.samples) << "the same file on every run";
}

TEST(AudioOutTest, TheFlagNeedsAHeadlessRunAndAFile) {
    std::string error;
    const char* windowed[] = {"starlane", "--audio-out", "x.wav"};
    EXPECT_FALSE(CommandLine::Parse(3, windowed, error));
    EXPECT_NE(error.find("--audio-out needs --headless"), std::string::npos) << error;
    const char* empty[] = {"starlane", "--headless", "--audio-out="};
    EXPECT_FALSE(CommandLine::Parse(3, empty, error));
    const char* good[] = {"starlane", "--headless", "--audio-out", "x.wav"};
    const auto cl = CommandLine::Parse(4, good, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->audioOut, "x.wav");
}

TEST(AudioOutTest, AnUnwritableFileFailsTheRun) {
    testing_support::TempDir dir;
    CommandLine cl;
    cl.headless = true;
    cl.frames = 5;
    cl.dataDir = dir.path();
    cl.audioOut = dir.path() + "/no/such/folder/out.wav";
    EXPECT_EQ(GameRunner::RunHeadless(cl), 1);
}

}  // namespace
