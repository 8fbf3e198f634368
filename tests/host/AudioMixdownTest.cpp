// Mixing the live voices: sources and one-shots at their positions, volume, mixer groups and the
// "master" level in decibels, placed between the speakers by their pan; fading tails of cut-off
// clips; the WAV writer holds what was mixed, through the master stage.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

#include "host/AudioMixdown.h"
#include "host/AudioSource.h"
#include "host/AudioSystem.h"
#include "host/WavAudioBackend.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Fixture for mixing tests. Its constant clips run at 1000 Hz and are mostly mixed at that rate,
// so one output frame is one clip sample and the expected level is simply the sample value over
// 32768.
class AudioMixdownTest : public WorldFixture {
protected:
    host::AudioClip* Constant(const char* name, int16_t value, int samples = 1000) {
        host::AudioClip c;
        c.name = name;
        c.sampleRate = 1000;
        c.samples.assign(static_cast<size_t>(samples), value);
        // Kept in step with the sample count by hand, since the clip carries its length as a
        // separate field: 1000 samples at 1000 Hz are 1 s.
        c.length = static_cast<float>(samples) / 1000.0f;
        return &world().audio().AddClip(c);
    }
    host::AudioSource& Source() { return world().CreateObject("src").AddComponent<host::AudioSource>(); }
    /// The first frame of the mix after a capture, as a backend takes one after each frame; a
    /// centred voice sounds the same in both speakers.
    float MixOne(int rate = 1000) {
        // Captured anew on every call, so that changes to volume, mute or mixer since the last
        // call are heard. Mixing does not move the sources on; that takes Advance or a step.
        mix_.Capture(world().audio());
        float out[2] = {};
        mix_.Mix(out, 1, rate);
        EXPECT_EQ(out[0], out[1]);
        return out[0];
    }
    // Kept for the whole test, because a mixdown remembers which voices it has already heard: a
    // voice new to it that starts part-way into its clip is faded in. The name is that of the
    // mixer parameter holding the overall level.
    host::AudioMixdown mix_{"master"};
};

TEST_F(AudioMixdownTest, MasterDecibelsScaleEverything) {
    host::AudioSource& s = Source();
    // 16384 of 32768 is a level of 0.5.
    s.clip = Constant("c", 16384);
    s.Play();
    EXPECT_NEAR(MixOne(), 0.5f, 1e-4f) << "no master parameter: full level";
    world().audio().mixer().Expose("master", 0.0f);
    EXPECT_NEAR(MixOne(), 0.5f, 1e-4f);
    // The factor is 10^(-6.0206 / 20) = 0.5, which halves the level of 0.5 to 0.25.
    world().audio().mixer().SetFloat("master", -6.0206f);
    EXPECT_NEAR(MixOne(), 0.25f, 1e-3f);
    // Plain conversion would leave a factor of 0.0001, so the exact zero shows that this level is
    // treated as the bottom of the scale.
    world().audio().mixer().SetFloat("master", -80.0f);
    EXPECT_EQ(MixOne(), 0.0f) << "−80 dB is silence";
}

TEST_F(AudioMixdownTest, VolumeGroupsMuteAndOneShotsAddUp) {
    host::AudioSource& s = Source();
    s.clip = Constant("c", 8192);
    s.volume = 0.5f;
    s.Play();
    s.PlayOneShot(Constant("shot", 16384), 0.5f);
    // The clip gives 0.25 × 0.5 = 0.125. The shot gives 0.5 × 0.5 × 0.5 = 0.125, since the
    // source's volume scales it on top of its own. Together they make 0.25.
    EXPECT_NEAR(MixOne(), 0.5f * 0.25f + 0.5f * 0.5f * 0.5f, 1e-4f);
    // A group takes its level from the mixer parameter of the same name, and that level covers the
    // source's one-shots too.
    world().audio().mixer().Expose("sfx", -80.0f);
    s.mixerGroup = "sfx";
    EXPECT_EQ(MixOne(), 0.0f);
    // Out of the silenced group again, so that the silence below can come from the mute alone.
    s.mixerGroup = "";
    s.mute = true;
    EXPECT_EQ(MixOne(), 0.0f);
}

TEST_F(AudioMixdownTest, ThePanPlacesAVoiceBetweenTheSpeakers) {
    host::AudioSource& s = Source();
    s.clip = Constant("c", 16384);
    s.Play();
    // Panning keeps the power constant: 1² + 1² = 2 in the centre and (√2)² + 0² = 2 hard to one
    // side.
    const float r2 = std::sqrt(2.0f);
    struct Case {
        float pan;
        bool byPosition;
        float x;
        float left, right;
    };
    // Panning by position reaches only this width at the edge of the view, so the expected gains
    // are asked of PanGains. The left edge is the mirror image, with the two gains swapped.
    const float edge = host::AudioSource::kPositionPanWidth;
    float el = 0.0f, er = 0.0f;
    host::AudioMixdown::PanGains(edge, el, er);
    const Case cases[] = {
        {0.0f, false, 0.0f, 1.0f, 1.0f},       // centred: each speaker at the voice's own level
        {-1.0f, false, 0.0f, r2, 0.0f},        // hard left, the same power
        {1.0f, false, 0.0f, 0.0f, r2},         // hard right
        {7.0f, false, 0.0f, 0.0f, r2},         // beyond the range: clamped
        {0.0f, true, 0.0f, 1.0f, 1.0f},        // in the middle of the view
        {0.0f, true, 16.0f, el, er},           // at the view's right edge
        {0.0f, true, 40.0f, el, er},           // beyond it: no further
        {1.0f, true, -16.0f, er, el},          // the left edge; the object's place wins over panStereo
    };
    for (const Case& c : cases) {
        s.panStereo = c.pan;
        s.panByPosition = c.byPosition;
        s.transform().SetPosition({c.x, 3.0f, 0.0f});
        // A new mixdown for each case, so that nothing remembered from the previous pan can colour
        // the result.
        host::AudioMixdown mix;
        mix.Capture(world().audio());
        float out[2] = {};
        mix.Mix(out, 1, 1000);
        // 0.5 is the level of the clip, and the pan's gain multiplies it.
        EXPECT_NEAR(out[0], 0.5f * c.left, 1e-4f) << "pan " << c.pan << " at x " << c.x;
        EXPECT_NEAR(out[1], 0.5f * c.right, 1e-4f) << "pan " << c.pan << " at x " << c.x;
    }
}

TEST_F(AudioMixdownTest, AClipCutOffFadesOutUnderTheNextOne) {
    host::AudioSource& s = Source();
    // Both clips last 4 s, longer than the test plays either, so a level can drop only through a
    // fade or a stop.
    host::AudioClip* a = Constant("a", 8192, 4000);
    host::AudioClip* b = Constant("b", 4096, 4000);
    s.clip = a;
    s.fadeOut = 0.5f;
    s.Play();
    world().audio().Advance(1.0f);
    // Stop hands the playing clip and its position to the tail, which fades by itself. That leaves
    // the source free to take `b` at once.
    s.Stop();
    s.clip = b;
    s.Play();
    EXPECT_EQ(s.tail().clip, a);
    EXPECT_FLOAT_EQ(s.tail().time, 1.0f) << "the old clip goes on from where it was";
    EXPECT_NEAR(MixOne(), 0.25f + 0.125f, 1e-4f) << "both, the old one at its full share";
    {
        // Within one frame's mix the share falls sample by sample.
        host::AudioMixdown mix;
        // The fade of 0.5 s is 500 samples here. At frame 249 the old clip keeps 1 - 249/500 =
        // 0.502 of its 0.25, which with the 0.125 of `b` makes about 0.25.
        mix.Capture(world().audio());
        std::vector<float> out(2 * 250);
        mix.Mix(out.data(), 250, 1000);
        EXPECT_NEAR(out[2 * 249], 0.125f + 0.25f * (1.0f - 249.0f / 500.0f), 1e-3f);
    }
    world().audio().Advance(0.25f);
    EXPECT_NEAR(MixOne(), 0.125f + 0.25f * 0.5f, 1e-3f) << "half way through the fade";
    // 0.55 s in all, past the 0.5 s fade, so the tail lets go of its clip.
    world().audio().Advance(0.3f);
    EXPECT_EQ(s.tail().clip, nullptr);
    EXPECT_NEAR(MixOne(), 0.125f, 1e-4f) << "the fade is over";

    // Stop alone fades too; without a fade, or from a paused source, nothing lingers.
    s.Stop();
    // No time has passed since Stop, so the tail of `b` still has its full share.
    EXPECT_NEAR(MixOne(), 0.125f, 1e-4f);
    world().audio().Advance(0.6f);
    EXPECT_EQ(MixOne(), 0.0f);
    s.fadeOut = 0.0f;
    s.Play();
    s.Stop();
    EXPECT_EQ(MixOne(), 0.0f);
    s.fadeOut = 0.5f;
    s.Play();
    // Gives the clip a position other than zero, so the check of the tail's time shows that it
    // goes on from where the pause came.
    world().audio().Advance(0.5f);
    s.Pause();
    EXPECT_EQ(s.tail().clip, b) << "a pause fades out too";
    EXPECT_FLOAT_EQ(s.tail().time, 0.5f);
    world().audio().Advance(0.6f);
    EXPECT_EQ(MixOne(), 0.0f);
    // The pause has already used up the fade; a second one here would let a silent source be heard
    // again.
    s.Stop();
    EXPECT_EQ(s.tail().clip, nullptr) << "a paused source has nothing more to fade";
    // A source that goes inactive falls silent at once, its fade too.
    s.Play();
    s.Stop();
    // Stop has just started a fade of 0.5 s, so there is a tail for the deactivation to cut.
    s.gameObject().SetActive(false);
    EXPECT_EQ(s.tail().clip, nullptr);
}

TEST_F(AudioMixdownTest, VoicesStartAtTheSourcesPositionAndFollowPitch) {
    host::AudioClip c;
    c.name = "ramp";
    c.sampleRate = 1000;
    // Each sample's value gives away its index, so a level in the mix tells which position was
    // read. The highest, 999 × 32 = 31968, still fits 16 bits.
    for (int i = 0; i < 1000; ++i) c.samples.push_back(static_cast<int16_t>(i * 32));
    c.length = 1.0f;
    host::AudioSource& s = Source();
    s.clip = &world().audio().AddClip(c);
    s.Play();
    // Set after Play, to put the running source at 0.5 s, which is sample 500.
    s.SetTime(0.5f);
    s.pitch = 2.0f;
    host::AudioMixdown mix("master");
    // A voice that starts part-way into its clip fades in over a few milliseconds...
    mix.Capture(world().audio());
    float in[2 * 20] = {};
    mix.Mix(in, 20, 1000);
    EXPECT_EQ(in[0], 0.0f);
    EXPECT_GT(in[2 * 4], 0.0f);
    // Frame 4 reads sample 500 + 4 × 2 = 508, whose full level is about 0.496. Staying under three
    // quarters of it shows that the fade-in is still under way.
    EXPECT_LT(in[2 * 4], 0.75f * 508 * 32 / 32768.0f);
    // ...and once heard goes on at its full level from where its source is.
    mix.Capture(world().audio());
    float out[6] = {};
    mix.Mix(out, 3, 1000);
    EXPECT_NEAR(out[0], 500 * 32 / 32768.0f, 1e-4f);
    EXPECT_NEAR(out[2], 502 * 32 / 32768.0f, 1e-4f) << "pitch 2 reads two samples per output sample";
    EXPECT_NEAR(out[4], 504 * 32 / 32768.0f, 1e-4f);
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
    // At half pitch output frame n reads position n / 2: frame 1 is at 0.5, between 0 and 1000.
    // Frame 7 is at 3.5, between 3000 and the first sample, 0, which gives 1500. Frame 8 is at 4,
    // the start of the loop.
    s.pitch = 0.5f;
    s.Play();
    host::AudioMixdown mix("master");
    mix.Capture(world().audio());
    float out[20] = {};
    mix.Mix(out, 10, 1000);
    const float unit = 1000.0f / 32768.0f;
    EXPECT_NEAR(out[2 * 1], 0.5f * unit, 1e-5f) << "half way from the first sample to the second";
    EXPECT_NEAR(out[2 * 7], 1.5f * unit, 1e-5f) << "the last sample leans on the first";
    EXPECT_NEAR(out[2 * 8], 0.0f, 1e-5f) << "and the loop starts again";
    EXPECT_NEAR(out[2 * 9], 0.5f * unit, 1e-5f);
}

TEST_F(AudioMixdownTest, MoreSourcesThanVoicesAreCutAtTheLimit) {
    host::AudioClip* c = Constant("c", 100);
    // Six more than the 64 voices a mixdown holds; the surplus is dropped without an error.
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
    // A clip with a length but no samples can be played and has a running time, yet there is
    // nothing to mix. The second source has samples but was never started.
    silent.length = 2.0f;
    s.clip = &world().audio().AddClip(silent);
    s.Play();
    host::AudioSource& stopped = Source();
    stopped.clip = Constant("c", 1000);
    host::AudioMixdown mix;
    mix.Capture(world().audio());
    EXPECT_EQ(mix.voiceCount(), 0);
}

TEST_F(AudioMixdownTest, TheWavFileHoldsEachFramesTimeOfTheMixInStereo) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "/out.wav";
    // A 441 Hz sine at half scale, a little to the right.
    host::AudioClip sine;
    sine.name = "sine";
    // 441 Hz at 44100 samples a second is 100 samples a cycle, so the clip holds whole cycles and
    // loops without a jump.
    for (int i = 0; i < 44100; ++i)
        sine.samples.push_back(static_cast<int16_t>(std::lround(16384.0 * std::sin(2.0 * std::numbers::pi * 441.0 * i / 44100.0))));
    sine.length = 1.0f;
    host::AudioSource& s = Source();
    s.clip = &world().audio().AddClip(sine);
    s.loop = true;
    s.panStereo = 0.5f;
    s.Play();
    {
        std::string error;
        auto wav = std::make_unique<host::WavAudioBackend>(path, &error);
        ASSERT_TRUE(wav->ok()) << error;
        world().audio().SetBackend(std::move(wav));
        Step(60);  // one second at 1/60 s a frame
        // Letting go of the backend ends the recording. It has to come before the file is opened
        // below, because the sizes in the header are checked against the finished data.
        world().audio().SetBackend(nullptr);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header takes 44 bytes, and the reads below index into it without a check of their own.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    // WAV numbers are stored low byte first, so the bytes are taken from the highest address down.
    // The cast keeps a byte of 0x80 or more from being extended with its sign.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    // Reads four bytes and keeps the lower two, so three more bytes must follow `at`.
    auto u16 = [&](size_t at) { return u32(at) & 0xffffu; };
    const uint32_t dataBytes = u32(40);
    EXPECT_NEAR(static_cast<double>(dataBytes) / 4.0, 44100.0, 2.0) << "one second of frames";
    EXPECT_EQ(bytes.size(), 44u + dataBytes);
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes of header, plus the
    // data.
    EXPECT_EQ(u32(4), 36u + dataBytes) << "the RIFF size";
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), 2u) << "stereo";
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 176400u) << "bytes a second";
    EXPECT_EQ(u16(32), 4u) << "bytes a frame";
    EXPECT_EQ(u16(34), 16u) << "bits a sample";
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // The second half second: the sine at its level in each speaker, as the pan puts it.
    double sum[2] = {};
    // Measuring from the middle keeps the start of the recording, with the delay of the master
    // stage, out of the level.
    const size_t from = 22050, to = 44100;
    for (size_t f = from; f < to; ++f)
        for (size_t c = 0; c < 2; ++c) {
            // 44 bytes of header, 4 for each frame, and 2 more for the right channel.
            const size_t at = 44 + 4 * f + 2 * c;
            const auto v = static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                (static_cast<unsigned char>(bytes[at + 1]) << 8));
            sum[c] += static_cast<double>(v) * v;
        }
    float left = 0.0f, right = 0.0f;
    host::AudioMixdown::PanGains(0.5f, left, right);
    // The effective level of a sine is its peak over √2, here about 11585; each speaker must show
    // it times its pan gain, within 1 % of that level.
    const double rms = 16384.0 / std::sqrt(2.0);
    EXPECT_NEAR(std::sqrt(sum[0] / (to - from)), rms * left, rms * 0.01);
    EXPECT_NEAR(std::sqrt(sum[1] / (to - from)), rms * right, rms * 0.01);
}

TEST(WavAudioBackendTest, AnUnwritablePathIsAClearError) {
    std::string error;
    host::WavAudioBackend wav("/nonexistent-folder/x.wav", &error);
    EXPECT_FALSE(wav.ok());
    // Only the path is looked for, as the rest of the message may depend on the system.
    EXPECT_NE(error.find("/nonexistent-folder/x.wav"), std::string::npos) << error;
}

TEST_F(AudioMixdownTest, AWriteThatFailsIsReportedWhenTheRecordingFinishes) {
    host::AudioSource& s = Source();
    // 100 s of sound, so the voice lasts through the whole recording.
    s.clip = Constant("c", 16384, 100000);
    s.Play();
    std::string error;
    // On Linux this device opens normally and fails each write with ENOSPC, so the fault can only
    // show up after the constructor has succeeded.
    auto wav = std::make_unique<host::WavAudioBackend>("/dev/full", &error);
    ASSERT_TRUE(wav->ok()) << "a device opens like a file: " << error;
    // The audio system takes ownership with the next call. This pointer stays good only until the
    // backend is replaced at the end of the test.
    host::WavAudioBackend* out = wav.get();
    world().audio().SetBackend(std::move(wav));
    Step(60);
    EXPECT_FALSE(out->Finish(&error)) << "a device that takes nothing is a failed recording";
    EXPECT_EQ(error, std::string("cannot write /dev/full: ") + std::strerror(ENOSPC));
    // The failure is reported once, by the call that closes the recording; a further call has
    // nothing left to do and succeeds, so the first result must not be dropped.
    EXPECT_TRUE(out->Finish(&error)) << "finished once";
    Step(1);  // later frames write nothing
    world().audio().SetBackend(nullptr);
}

}  // namespace
