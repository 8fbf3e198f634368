// Mixing the live voices: sources and one-shots at their positions, volume, mixer groups and the
// "master" level in decibels; the WAV writer holds what was mixed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/AudioMixdown.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/WavAudioBackend.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

class AudioMixdownTest : public WorldFixture {
protected:
    host::AudioClip* Constant(const char* name, int16_t value, int samples = 1000) {
        host::AudioClip c;
        c.name = name;
        c.sampleRate = 1000;
        c.samples.assign(static_cast<size_t>(samples), value);
        c.length = static_cast<float>(samples) / 1000.0f;
        return &world().audio().AddClip(c);
    }
    host::AudioSource& Source() { return world().CreateObject("src").AddComponent<host::AudioSource>(); }
    float MixOne(int rate = 1000) {
        host::AudioMixdown mix("master");
        mix.Capture(world().audio());
        float out = 0.0f;
        mix.Mix(&out, 1, rate);
        return out;
    }
};

TEST_F(AudioMixdownTest, MasterDecibelsScaleEverything) {
    host::AudioSource& s = Source();
    s.clip = Constant("c", 16384);
    s.Play();
    EXPECT_NEAR(MixOne(), 0.5f, 1e-4f) << "no master parameter: full level";
    world().audio().mixer().Expose("master", 0.0f);
    EXPECT_NEAR(MixOne(), 0.5f, 1e-4f);
    world().audio().mixer().SetFloat("master", -6.0206f);
    EXPECT_NEAR(MixOne(), 0.25f, 1e-3f);
    world().audio().mixer().SetFloat("master", -80.0f);
    EXPECT_EQ(MixOne(), 0.0f) << "−80 dB is silence";
}

TEST_F(AudioMixdownTest, VolumeGroupsMuteAndOneShotsAddUp) {
    host::AudioSource& s = Source();
    s.clip = Constant("c", 8192);
    s.volume = 0.5f;
    s.Play();
    s.PlayOneShot(Constant("shot", 16384), 0.5f);
    EXPECT_NEAR(MixOne(), 0.5f * 0.25f + 0.5f * 0.5f * 0.5f, 1e-4f);
    world().audio().mixer().Expose("sfx", -80.0f);
    s.mixerGroup = "sfx";
    EXPECT_EQ(MixOne(), 0.0f);
    s.mixerGroup = "";
    s.mute = true;
    EXPECT_EQ(MixOne(), 0.0f);
}

TEST_F(AudioMixdownTest, VoicesStartAtTheSourcesPositionAndFollowPitch) {
    host::AudioClip c;
    c.name = "ramp";
    c.sampleRate = 1000;
    for (int i = 0; i < 1000; ++i) c.samples.push_back(static_cast<int16_t>(i * 32));
    c.length = 1.0f;
    host::AudioSource& s = Source();
    s.clip = &world().audio().AddClip(c);
    s.Play();
    s.SetTime(0.5f);
    s.pitch = 2.0f;
    host::AudioMixdown mix("master");
    mix.Capture(world().audio());
    float out[3] = {};
    mix.Mix(out, 3, 1000);
    EXPECT_NEAR(out[0], 500 * 32 / 32768.0f, 1e-4f);
    EXPECT_NEAR(out[1], 502 * 32 / 32768.0f, 1e-4f) << "pitch 2 reads two samples per output sample";
    EXPECT_NEAR(out[2], 504 * 32 / 32768.0f, 1e-4f);
}

TEST_F(AudioMixdownTest, BetweenSamplesTheMixInterpolatesAndALoopWrapsAround) {
    host::AudioClip c;
    c.name = "steps";
    c.sampleRate = 1000;
    c.samples = {0, 1000, 2000, 3000};
    c.length = 0.004f;
    host::AudioSource& s = Source();
    s.clip = &world().audio().AddClip(c);
    s.loop = true;
    s.pitch = 0.5f;
    s.Play();
    host::AudioMixdown mix("master");
    mix.Capture(world().audio());
    float out[10] = {};
    mix.Mix(out, 10, 1000);
    const float unit = 1000.0f / 32768.0f;
    EXPECT_NEAR(out[1], 0.5f * unit, 1e-5f) << "half way from the first sample to the second";
    EXPECT_NEAR(out[7], 1.5f * unit, 1e-5f) << "the last sample leans on the first";
    EXPECT_NEAR(out[8], 0.0f, 1e-5f) << "and the loop starts again";
    EXPECT_NEAR(out[9], 0.5f * unit, 1e-5f);
}

TEST_F(AudioMixdownTest, MoreSourcesThanVoicesAreCutAtTheLimit) {
    host::AudioClip* c = Constant("c", 100);
    for (int i = 0; i < 70; ++i) {
        host::AudioSource& s = Source();
        s.clip = c;
        s.Play();
    }
    host::AudioMixdown mix;
    mix.Capture(world().audio());
    EXPECT_EQ(mix.voiceCount(), 64);
}

TEST_F(AudioMixdownTest, SilentClipsAndStoppedSourcesGiveNoVoice) {
    host::AudioSource& s = Source();
    host::AudioClip silent;
    silent.name = "silent";
    silent.length = 2.0f;
    s.clip = &world().audio().AddClip(silent);
    s.Play();
    host::AudioSource& stopped = Source();
    stopped.clip = Constant("c", 1000);
    host::AudioMixdown mix;
    mix.Capture(world().audio());
    EXPECT_EQ(mix.voiceCount(), 0);
}

TEST_F(AudioMixdownTest, TheWavFileHoldsEachFramesTimeOfTheMix) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "/out.wav";
    host::AudioSource& s = Source();
    s.clip = Constant("c", 16384, 2000);
    s.loop = true;
    s.Play();
    {
        std::string error;
        auto wav = std::make_unique<host::WavAudioBackend>(path, &error);
        ASSERT_TRUE(wav->ok()) << error;
        world().audio().SetBackend(std::move(wav));
        Step(60);  // one second at 1/60 s a frame
        world().audio().SetBackend(nullptr);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    const auto dataBytes = static_cast<uint32_t>(static_cast<unsigned char>(bytes[40])) |
                           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[41])) << 8) |
                           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[42])) << 16);
    EXPECT_NEAR(static_cast<double>(dataBytes) / 2.0, 44100.0, 2.0) << "one second of samples";
    EXPECT_EQ(bytes.size(), 44u + dataBytes);
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    auto u16 = [&](size_t at) { return u32(at) & 0xffffu; };
    EXPECT_EQ(u32(4), 36u + dataBytes) << "the RIFF size";
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), 1u) << "mono";
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 88200u) << "bytes a second";
    EXPECT_EQ(u16(32), 2u) << "bytes a frame";
    EXPECT_EQ(u16(34), 16u) << "bits a sample";
    EXPECT_EQ(bytes.substr(36, 4), "data");
    const auto mid = static_cast<size_t>(44 + 2 * 22050);
    const int16_t sample = static_cast<int16_t>(static_cast<unsigned char>(bytes[mid]) |
                                                (static_cast<unsigned char>(bytes[mid + 1]) << 8));
    EXPECT_NEAR(sample, 16384, 2);
}

TEST(WavAudioBackendTest, AnUnwritablePathIsAClearError) {
    std::string error;
    host::WavAudioBackend wav("/nonexistent-folder/x.wav", &error);
    EXPECT_FALSE(wav.ok());
    EXPECT_NE(error.find("/nonexistent-folder/x.wav"), std::string::npos) << error;
}

TEST_F(AudioMixdownTest, AWriteThatFailsIsReportedWhenTheRecordingFinishes) {
    host::AudioSource& s = Source();
    s.clip = Constant("c", 16384, 100000);
    s.Play();
    std::string error;
    auto wav = std::make_unique<host::WavAudioBackend>("/dev/full", &error);
    ASSERT_TRUE(wav->ok()) << "a device opens like a file: " << error;
    host::WavAudioBackend* out = wav.get();
    world().audio().SetBackend(std::move(wav));
    Step(60);
    EXPECT_FALSE(out->Finish(&error)) << "a device that takes nothing is a failed recording";
    EXPECT_EQ(error, std::string("cannot write /dev/full: ") + std::strerror(ENOSPC));
    EXPECT_TRUE(out->Finish(&error)) << "finished once";
    Step(1);  // later frames write nothing
    world().audio().SetBackend(nullptr);
}

}  // namespace
