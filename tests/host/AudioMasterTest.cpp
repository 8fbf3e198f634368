// The master stage after the mixdown: nothing leaves above the ceiling however loud the mix,
// a quiet mix passes unchanged (only delayed by the look-ahead), no offset is left, and the gain
// comes back once a peak has passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "host/AudioMaster.h"

namespace {

constexpr int kRate = 44100;

/// `seconds` of a signal, the same in both channels unless `right` differs.
std::vector<float> Stereo(double seconds, const std::function<double(double)>& left,
                          const std::function<double(double)>& right = nullptr) {
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> v(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / kRate;
        v[2 * f] = static_cast<float>(left(t));
        v[2 * f + 1] = static_cast<float>(right ? right(t) : left(t));
    }
    return v;
}

double Sine(double t, double hz, double amp) { return amp * std::sin(2.0 * std::numbers::pi * hz * t); }

/// Processes in blocks of the device's size, as a callback would.
std::vector<float> Process(host::AudioMaster& m, std::vector<float> v, int block = 1024) {
    const int frames = static_cast<int>(v.size() / 2);
    for (int at = 0; at < frames; at += block) m.Process(v.data() + 2 * at, std::min(block, frames - at));
    return v;
}

TEST(AudioMasterTest, NothingLeavesAboveTheCeiling) {
    struct Case {
        const char* what;
        std::function<double(double)> left, right;
    };
    const std::vector<Case> cases = {
        {"a square wave at three times full scale",
         [](double t) { return std::fmod(t * 200.0, 1.0) < 0.5 ? 3.0 : -3.0; }, nullptr},
        {"a sine at 1.5", [](double t) { return Sine(t, 440.0, 1.5); }, nullptr},
        {"clicks of 10 in a quiet hum",
         [](double t) { return Sine(t, 110.0, 0.2) + (std::fmod(t, 0.1) < 1.0 / kRate ? 10.0 : 0.0); }, nullptr},
        {"a bass that swells past full scale",
         [](double t) { return Sine(t, 55.0, 0.3 + 2.0 * t); }, nullptr},
        {"one speaker loud, the other quiet", [](double t) { return Sine(t, 300.0, 4.0); },
         [](double t) { return Sine(t, 300.0, 0.1); }},
        {"a step from silence to twice full scale", [](double t) { return t < 0.25 ? 0.0 : 2.0 * std::cos(t * 900.0); },
         nullptr},
    };
    for (const Case& c : cases) {
        host::AudioMaster m(kRate);
        const auto out = Process(m, Stereo(1.0, c.left, c.right));
        float peak = 0.0f;
        for (float v : out) {
            ASSERT_TRUE(std::isfinite(v)) << c.what;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LE(peak, host::AudioMaster::kCeiling) << c.what;
        EXPECT_GT(peak, 0.8f * host::AudioMaster::kCeiling) << c.what << ": limited, not silenced";
    }
}

TEST(AudioMasterTest, AQuietMixPassesUnchangedButForTheLookAhead) {
    host::AudioMaster m(kRate);
    const auto in = Stereo(1.0, [](double t) { return Sine(t, 441.0, 0.5); }, [](double t) { return Sine(t, 660.0, 0.3); });
    const auto out = Process(m, in, 333);
    const auto lag = static_cast<size_t>(m.latency());
    EXPECT_NEAR(static_cast<double>(lag), host::AudioMaster::kLookAheadSeconds * kRate, 1.0);
    double worst = 0.0;
    for (size_t f = kRate / 2; f < in.size() / 2; ++f)
        for (size_t c = 0; c < 2; ++c) worst = std::max(worst, std::fabs(double(out[2 * f + c]) - in[2 * (f - lag) + c]));
    // The DC blocker leads a 441 Hz tone by about a degree (0.9 % of its swing); the limiter does nothing.
    EXPECT_LT(worst, 0.012);
    EXPECT_FLOAT_EQ(m.gain(), 1.0f);
}

TEST(AudioMasterTest, NoOffsetIsLeft) {
    host::AudioMaster m(kRate);
    const auto out = Process(m, Stereo(2.0, [](double t) { return 0.3 + Sine(t, 200.0, 0.2); },
                                   [](double t) { return -0.5 + (std::fmod(t * 330.0, 1.0) < 0.25 ? 0.4 : 0.0); }));
    // The last second's mean in each speaker.
    for (size_t c = 0; c < 2; ++c) {
        double sum = 0.0;
        for (size_t f = kRate; f < out.size() / 2; ++f) sum += out[2 * f + c];
        EXPECT_LT(std::fabs(sum / kRate), 0.002) << "channel " << c;
    }
}

TEST(AudioMasterTest, TheGainComesDownBeforeAPeakAndBackAfterIt) {
    host::AudioMaster m(kRate);
    // A quiet tone with one loud burst of 10 ms at 0.5 s.
    const auto in = Stereo(1.5, [](double t) { return Sine(t, 441.0, 0.3) + (t >= 0.5 && t < 0.51 ? Sine(t, 441.0, 3.0) : 0.0); });
    const auto out = Process(m, in);
    const auto lag = static_cast<size_t>(m.latency());
    const auto at = [&](double t) { return static_cast<size_t>(t * kRate) + lag; };
    auto peakIn = [&](double from, double to) {
        float p = 0.0f;
        // The output lags the input: the last moments of the input leave past the output's end.
        for (size_t f = at(from); f < std::min(at(to), out.size() / 2); ++f) p = std::max(p, std::fabs(out[2 * f]));
        return p;
    };
    EXPECT_NEAR(peakIn(0.3, 0.49), 0.3f, 0.01f) << "untouched well before the burst";
    EXPECT_LE(peakIn(0.5, 0.51), host::AudioMaster::kCeiling);
    EXPECT_LT(peakIn(0.52, 0.56), 0.3f * 0.9f) << "the release takes its time";
    EXPECT_NEAR(peakIn(1.3, 1.5), 0.3f, 0.01f) << "and the gain is back";
}

TEST(AudioMasterTest, BadSamplesBecomeSilence) {
    host::AudioMaster m(kRate);
    std::vector<float> v(2048, std::nanf(""));
    v[100] = INFINITY;
    v = Process(m, v);
    for (float x : v) EXPECT_EQ(x, 0.0f);
}

}  // namespace
