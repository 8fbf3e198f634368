// A headless run heard through --audio-out: effects (lasers, hits, explosions) rise above the
// music in the first seconds of a run, and music is under them all the time.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/run/GameRunner.h"
#include "support/WorldFixture.h"

namespace {

std::vector<int16_t> ReadWav(const std::string& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    if (bytes.size() < 44 || bytes.substr(0, 4) != "RIFF" || bytes.substr(36, 4) != "data") return samples;
    rate = static_cast<unsigned char>(bytes[24]) | (static_cast<unsigned char>(bytes[25]) << 8) |
           (static_cast<unsigned char>(bytes[26]) << 16);
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(static_cast<unsigned char>(bytes[i]) |
                                               (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return samples;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to && i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, std::min(to, s.size()) - from))) / 32768.0;
}

TEST(AudioOutTest, AHeadlessRunHoldsEffectsAboveTheMusic) {
    testing_support::TempDir dir;
    CommandLine cl;
    cl.headless = true;
    cl.frames = 360;  // six seconds
    cl.dataDir = dir.path();
    cl.gameData = STARLANE_SOURCE_DIR "/data";
    cl.audioOut = dir.path() + "/run.wav";
    ASSERT_EQ(GameRunner::RunHeadless(cl), 0);
    int rate = 0;
    const auto s = ReadWav(cl.audioOut, rate);
    ASSERT_EQ(rate, 44100);
    EXPECT_NEAR(static_cast<double>(s.size()), 6.0 * rate, rate * 0.05) << "the run's six seconds";
    // In every quarter second after the music has started, something sounds; some quarters
    // (lasers, hits, explosions) are much louder than the quietest.
    double quietest = 1.0;
    double loudest = 0.0;
    const size_t q = static_cast<size_t>(rate) / 4;
    for (size_t at = static_cast<size_t>(rate); at + q <= s.size(); at += q) {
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
    EXPECT_EQ(ReadWav(cl.audioOut, rate), s);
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
