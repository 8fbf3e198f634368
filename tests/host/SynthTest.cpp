// The synthesiser: the same description gives the same samples, the length asked for, samples
// within [−1, 1]; notes and pattern steps; song lengths known before rendering; clips rendered
// later arrive at a frame's audio step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

#include "host/AudioSystem.h"
#include "host/Synth.h"
#include "host/SynthBank.h"

namespace {

namespace synth = host::synth;

// Renders small sound and song descriptions to samples and checks what comes out: length, range,
// pitch, silence, loudness and repeatability. The helpers build descriptions that the tests alter
// before passing them to synth::Render, and reduce the samples to a peak or an RMS value.
// Positions in the samples are seconds times the sample rate, so changing a rate or a time in a
// test means recomputing its ranges. The bank tests go through an AudioSystem instead, where a
// clip's length is known first and its samples may follow later.
synth::Sound Zap() {
    synth::Sound s;
    s.name = "zap";
    s.length = 0.25f;
    synth::Layer tone;
    tone.wave = synth::Wave::Square;
    tone.freqStart = 1500;
    tone.freqEnd = 300;
    tone.filter = synth::FilterType::LowPass;
    tone.cutoffStart = 8000;
    tone.cutoffEnd = 900;
    tone.resonance = 4.0f;
    tone.gain = 3.0f;  // far too loud on purpose: the limiter keeps it in range
    synth::Layer hiss;
    hiss.wave = synth::Wave::Noise;
    hiss.freqStart = hiss.freqEnd = 0;
    hiss.length = 0.1f;
    hiss.seed = 5;
    // The order matters to the tests: the noise is layers[1], whose seed is changed to show that
    // the samples follow it.
    s.layers = {tone, hiss};
    return s;
}

// Takes the largest absolute sample in [from, to), with the end cut to the size of v, so the
// default reads to the last sample. An empty range gives 0, the same as silence, so a silence
// check needs a range that lies within the samples.
float Peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::fabs(v[i]));
    return p;
}

TEST(SynthTest, TheSameDescriptionGivesTheSameSamples) {
    const auto a = synth::Render(Zap(), 44100);
    const auto b = synth::Render(Zap(), 44100);
    EXPECT_EQ(a, b);
    synth::Sound other = Zap();
    other.layers[1].seed = 6;
    EXPECT_NE(synth::Render(other, 44100), a) << "the noise follows its seed";
}

TEST(SynthTest, LengthIsTheDescriptionsAndSamplesStayInRange) {
    struct Case {
        float length;
        int rate;
        size_t samples;
    };
    // The sample count is length times rate: 0.25 s at 44100 is 11025, and 0.01 s at 8000 is 80.
    // The last case is shorter than the 0.1 s hiss layer, so the sound's own length has to cut its
    // layers.
    for (const Case c : {Case{0.25f, 44100, 11025}, Case{1.0f, 22050, 22050}, Case{0.01f, 8000, 80}}) {
        synth::Sound s = Zap();
        s.length = c.length;
        const auto out = synth::Render(s, c.rate);
        EXPECT_EQ(out.size(), c.samples) << c.length << " s at " << c.rate;
        EXPECT_LE(Peak(out), 1.0f);
        EXPECT_GT(Peak(out), 0.5f) << "a loud sound is loud, not silent";
        // Peak cannot show a NaN, because std::max keeps its first argument when the comparison
        // with a NaN is false. This check is what catches one.
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); }));
        EXPECT_LT(std::fabs(out.back()), 1e-3f) << "the end fades out instead of clicking";
    }
}

TEST(SynthTest, LayersStartLateAndStopAfterTheirRelease) {
    synth::Sound s;
    s.length = 1.0f;
    synth::Layer l;
    l.wave = synth::Wave::Sine;
    l.freqStart = l.freqEnd = 440;
    l.start = 0.5f;
    l.length = 0.2f;
    l.release = 0.1f;
    s.layers = {l};
    // At 10000 samples a second the layer starts at sample 5000, is held until 7000 and has faded
    // by 8000.
    const auto out = synth::Render(s, 10000);
    EXPECT_EQ(Peak(out, 0, 5000), 0.0f) << "silent before its start";
    EXPECT_GT(Peak(out, 5000, 7000), 0.5f);
    // Starts 10 samples after the computed end of the release, which leaves room for rounding.
    EXPECT_EQ(Peak(out, 8010), 0.0f) << "silent after held time and release";
}

TEST(SynthTest, PitchSweepsFromStartToEnd) {
    // Count zero crossings at the start and the end of a sine falling from 2000 to 200 Hz.
    synth::Sound s;
    s.length = 1.0f;
    synth::Layer l;
    l.freqStart = 2000;
    l.freqEnd = 200;
    // With no attack, decay or release and full sustain the envelope stays flat, so the crossings
    // depend on the pitch alone.
    l.release = 0.0f;
    l.attack = 0.0f;
    l.decay = 0.0f;
    l.sustain = 1.0f;
    s.layers = {l};
    const auto out = synth::Render(s, 40000);
    // Counts sign changes between neighbours inside [from, to). Zero counts as not negative, so a
    // sample of exactly 0 on the way through adds one crossing, not two.
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (out[i - 1] < 0) != (out[i] < 0);
        return n;
    };
    // A sine crosses zero twice a cycle, so 400 samples at 40000 a second should give about 40
    // crossings. The tolerance of 6 allows for the pitch already falling.
    EXPECT_NEAR(crossings(0, 400), 2 * 2000 * 0.01, 6);        // first 10 ms near 2000 Hz
    // 990 samples last 0.02475 s, which gives 9.9 crossings at 200 Hz.
    EXPECT_NEAR(crossings(39000, 39990), 2 * 200 * 0.02475, 3);  // last 25 ms near 200 Hz
}

TEST(SynthTest, NoteNamesAndSteps) {
    EXPECT_FLOAT_EQ(synth::NoteFrequency("A4"), 440.0f);
    // Each semitone is a factor of 2^(1/12). C4 lies nine below A4, so 440 * 2^(-9/12) = 261.63;
    // F#3 lies fifteen below, which gives 185.0.
    EXPECT_NEAR(synth::NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(synth::NoteFrequency("F#3"), 185.0f, 0.01f);
    for (const auto& [name, hz] : std::vector<std::pair<const char*, float>>{
             {"B3", 246.94f}, {"D4", 293.66f}, {"E4", 329.63f}, {"F4", 349.23f}, {"G4", 392.0f}, {"A0", 27.5f}})
        EXPECT_NEAR(synth::NoteFrequency(name), hz, 0.01f) << name;
    EXPECT_FLOAT_EQ(synth::NoteFrequency("Bb2"), synth::NoteFrequency("A#2"));
    // 0 is the answer for text that is no note: an empty name, an unknown letter, a missing
    // octave, an octave of two digits or the wrong order.
    for (const char* bad : {"", "H4", "C", "C#", "C10", "4C"}) EXPECT_EQ(synth::NoteFrequency(bad), 0.0f) << bad;
    // Starts at a value that none of the steps gives, so the 0 below must have been written by the
    // call.
    float v = 1.0f;
    EXPECT_TRUE(synth::ParseStep(".", v));
    EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(synth::ParseStep("-", v));
    EXPECT_EQ(v, -1.0f);
    EXPECT_TRUE(synth::ParseStep("x", v));
    // The two hits share the number line with notes: positive values are frequencies, while -2 and
    // -3 stand for the soft and the accented hit.
    EXPECT_EQ(v, -2.0f);
    EXPECT_TRUE(synth::ParseStep("X", v));
    EXPECT_EQ(v, -3.0f);
    EXPECT_FALSE(synth::ParseStep("y", v));
}

synth::Score TinySong() {
    synth::Score sc;
    sc.name = "tiny";
    sc.tempo = 120;  // a step is 1/8 s, a bar 2 s
    synth::Instrument beep;
    synth::Layer l;
    l.wave = synth::Wave::Triangle;
    l.freqStart = l.freqEnd = 1.0f;  // the note's own pitch
    beep.layers = {l};
    sc.instruments = {beep};
    synth::Pattern p;
    // Four steps of 0.125 s: the note and its -1 step fill the first 0.25 s, the two rests the
    // next.
    p.steps = {synth::NoteFrequency("A4"), -1, 0, 0};
    sc.patterns = {p};
    synth::Section a;
    a.bars = 2;
    a.patterns = {0};
    synth::Section quiet;
    // Has no patterns, so it adds a bar of silence to the song.
    quiet.bars = 1;
    sc.sections = {a, quiet};
    // Indices into sections, which may repeat: 2 + 1 + 2 bars make 5, and at 2 s a bar the song
    // lasts 10 s.
    sc.order = {0, 1, 0};
    return sc;
}

TEST(SynthTest, ASongsLengthComesFromItsScore) {
    const synth::Score sc = TinySong();
    EXPECT_FLOAT_EQ(sc.StepSeconds(), 0.125f);
    EXPECT_EQ(sc.TotalBars(), 5);
    EXPECT_FLOAT_EQ(sc.Length(), 10.0f);
    const auto out = synth::Render(sc, 8000);
    EXPECT_EQ(out.size(), 80000u);
    EXPECT_LE(Peak(out), 1.0f);
    EXPECT_GT(Peak(out, 0, 2000), 0.3f) << "the first note sounds";
    // At 8000 samples a second the first two steps end at sample 2000. The extra 450 samples,
    // about 56 ms, let the release finish before silence is demanded, and 4000 is the end of the
    // fourth step.
    EXPECT_EQ(Peak(out, 2000 + 450, 4000), 0.0f) << "rests are silent (the note and its release are over)";
    // The first section ends after 4 s, at sample 32000, and the empty one runs to 48000. Starting
    // at 33000 skips the tail of the last note.
    EXPECT_EQ(Peak(out, 33000, 40000), 0.0f) << "the empty section is silent";
    EXPECT_GT(Peak(out, 48000, 50000), 0.3f) << "the pattern plays again after it";
    EXPECT_EQ(synth::Render(sc, 8000), out);
}

// A steady tone for measuring: the envelope is flat, so the peak follows the gain and the RMS does
// not drift. The cutoff is filled in even with no filter chosen.
synth::Sound Tone(float hz, float gain, synth::FilterType filter = synth::FilterType::None, float cutoff = 1000) {
    synth::Sound s;
    s.length = 0.5f;
    synth::Layer l;
    l.freqStart = l.freqEnd = hz;
    l.attack = l.decay = l.release = 0.0f;
    l.sustain = 1.0f;
    l.gain = gain;
    l.filter = filter;
    l.cutoffStart = l.cutoffEnd = cutoff;
    s.layers = {l};
    return s;
}

// Leaves out the samples before `from`, so a filter's settling does not count. v must hold more
// than `from` samples, since the sum is divided by the difference. The sum is kept in double to
// limit rounding over many samples.
double Rms(const std::vector<float>& v, size_t from) {
    double sum = 0.0;
    for (size_t i = from; i < v.size(); ++i) sum += static_cast<double>(v[i]) * v[i];
    return std::sqrt(sum / static_cast<double>(v.size() - from));
}

TEST(SynthTest, LoudSamplesBendSmoothlyBelowTheLimit) {
    // A sine of peak 0.9 is above the knee at 0.8: its peak comes out at 0.8 + 0.2 tanh(0.5).
    const auto out = synth::Render(Tone(100, 0.9f), 20000);
    // The amount above the knee is scaled by the room left: (0.9 - 0.8) / 0.2 = 0.5, and tanh(0.5)
    // is about 0.462, so the peak is about 0.892.
    EXPECT_NEAR(Peak(out), 0.8f + 0.2f * std::tanh(0.5f), 2e-3f);
    EXPECT_NEAR(Peak(synth::Render(Tone(100, 0.5f), 20000)), 0.5f, 2e-3f) << "quiet samples pass unchanged";
}

TEST(SynthTest, FiltersKeepTheirBand) {
    const int rate = 40000;
    // The unfiltered tone is the yardstick, so the limits below are ratios. Half a second at 40000
    // gives 20000 samples, of which the first 2000, or 50 ms, are skipped.
    const double plain = Rms(synth::Render(Tone(5000, 0.5f), rate), 2000);
    const double low = Rms(synth::Render(Tone(5000, 0.5f, synth::FilterType::LowPass, 300), rate), 2000);
    const double high = Rms(synth::Render(Tone(5000, 0.5f, synth::FilterType::HighPass, 300), rate), 2000);
    const double band = Rms(synth::Render(Tone(5000, 0.5f, synth::FilterType::BandPass, 5000), rate), 2000);
    EXPECT_LT(low, plain * 0.05) << "a low-pass at 300 Hz all but stops 5 kHz";
    EXPECT_NEAR(high, plain, plain * 0.05) << "a high-pass at 300 Hz lets it through";
    EXPECT_GT(band, plain * 0.5) << "a band-pass on the tone keeps it";
    EXPECT_LT(Rms(synth::Render(Tone(200, 0.5f, synth::FilterType::BandPass, 5000), rate), 2000), plain * 0.2)
        << "and stops what lies far from it";
}

TEST(SynthTest, AccentedHitsAreLouderThanSoftOnes) {
    synth::Score sc = TinySong();
    synth::Layer drum;
    drum.wave = synth::Wave::Sine;
    drum.freqStart = drum.freqEnd = 200;
    drum.attack = drum.decay = 0.0f;
    drum.sustain = 1.0f;
    drum.gain = 0.5f;
    // The hits at -2 and -3 carry no note to take a pitch from, so the layer brings its own 200
    // Hz.
    drum.fixedPitch = true;
    sc.instruments[0].layers = {drum};
    // A step lasts 1000 samples at 8000 a second, so the three strikes begin at samples 0, 2000
    // and 4000, with a rest after each.
    sc.patterns[0].steps = {-2.0f, 0, -3.0f, 0, synth::NoteFrequency("A4"), 0, 0, 0};
    sc.order = {0};
    const auto out = synth::Render(sc, 8000);
    // The expected peaks are 0.3, 0.5 and 0.425. All lie below the limiter's knee at 0.8, so it
    // does not blur the ratios between them.
    EXPECT_NEAR(Peak(out, 0, 1000), 0.5f * 0.6f, 0.01f) << "x";
    EXPECT_NEAR(Peak(out, 2000, 3000), 0.5f * 1.0f, 0.01f) << "X";
    EXPECT_NEAR(Peak(out, 4000, 5000), 0.5f * 0.85f, 0.01f) << "a note";
}

TEST(SynthTest, ALevelledRenderingMeetsItsLoudnessAndStaysUnderItsPeak) {
    synth::Level level;
    level.set = true;
    // In decibels relative to full scale: -20 is an RMS of 0.1, and the peak limit of -8 is about
    // 0.4.
    level.loudness = -20.0f;
    level.peak = -8.0f;
    level.window = 0.1f;
    struct Case {
        const char* what;
        synth::Sound sound;
    };
    synth::Sound click = Tone(3000, 0.9f);
    // 0.02 s is 441 samples at 22050, against 2205 in the 0.1 s window.
    click.length = 0.02f;
    synth::Sound spike = Tone(200, 0.02f);  // a quiet hum with one loud blip: a high crest factor
    synth::Layer blip;
    blip.wave = synth::Wave::Square;
    blip.freqStart = blip.freqEnd = 900;
    blip.start = 0.2f;
    blip.length = 0.01f;
    blip.gain = 1.0f;
    spike.layers.push_back(blip);
    synth::Sound lopsided = Tone(150, 0.6f);
    lopsided.layers[0].wave = synth::Wave::Square;
    // High for a fifth of the cycle and low for the rest, the square averages 0.6 * (0.2 - 0.8) =
    // -0.36.
    lopsided.layers[0].duty = 0.2f;  // its mean lies far below zero
    const Case cases[] = {
        {"a quiet tone", Tone(440, 0.01f)},
        {"a loud tone", Tone(440, 3.0f)},
        {"a click shorter than the window", click},
        {"a quiet hum with a loud blip", spike},
        {"a lopsided square", lopsided},
        {"the zap", Zap()},
    };
    // Taken by value, because the level is set on a copy while the table stays const.
    for (Case c : cases) {
        c.sound.level = level;
        const auto out = synth::Render(c.sound, 22050);
        // Measured with the same window as the level asked for; another window would give a
        // different loudness for sounds that are not steady.
        const synth::Loudness m = synth::Measure(out, 22050, level.window);
        EXPECT_NEAR(m.loudness, level.loudness, 0.1f) << c.what;
        EXPECT_LE(m.peak, level.peak + 1e-3f) << c.what;
        const double mean = std::accumulate(out.begin(), out.end(), 0.0) / static_cast<double>(out.size());
        EXPECT_LT(std::fabs(mean), 0.005) << c.what << ": no offset is left";
    }
    // Silence stays silence; without a level the rendering keeps its own loudness.
    synth::Sound silent = Tone(440, 0.0f);
    // No gain can bring silence to -20 dB, so the rendering must stay at zero instead of scaling
    // by an infinite or undefined factor.
    silent.level = level;
    EXPECT_EQ(Peak(synth::Render(silent, 22050)), 0.0f);
    EXPECT_NEAR(synth::Measure(synth::Render(Tone(440, 0.5f), 22050), 22050, 0.1f).loudness,
                20.0f * std::log10(0.5f / std::sqrt(2.0f)), 0.05f);
}

TEST(SynthTest, LoudnessIsTheRmsOfTheLoudestWindow) {
    // 0.2 s at 0.1 and 0.1 s at 0.5 (constant values, so RMS is the value).
    std::vector<float> v(2000, 0.1f);
    // At 1000 samples a second these 100 samples are exactly one 0.1 s window.
    std::fill(v.begin() + 1000, v.begin() + 1100, 0.5f);
    const float db = [](double x) { return static_cast<float>(20.0 * std::log10(x)); }(0.5);
    EXPECT_NEAR(synth::Measure(v, 1000, 0.1f).loudness, db, 1e-3f);
    EXPECT_NEAR(synth::Measure(v, 1000, 0.1f).peak, db, 1e-3f);
    // Mean squares are averaged, not decibels: (0.25 + 0.01) / 2 = 0.13, which is about -8.9 dB.
    EXPECT_NEAR(synth::Measure(v, 1000, 0.2f).loudness, 20.0f * std::log10(std::sqrt((0.25f + 0.01f) / 2.0f)), 1e-3f)
        << "half the window loud, half quiet";
    // The 2000 samples are 20 stretches of 0.1 s, one loud and 19 quiet: 0.44 / 20 = 0.022, about
    // -16.6 dB.
    EXPECT_NEAR(synth::Measure(v, 1000, 60.0f).loudness, 20.0f * std::log10(std::sqrt((0.25f + 19 * 0.01f) / 20.0f)), 1e-3f)
        << "a window longer than the samples takes them all";
    // No samples and all-zero samples both give the floor of -200, where a plain logarithm would
    // give minus infinity.
    EXPECT_EQ(synth::Measure({}, 1000, 0.1f).loudness, -200.0f);
    EXPECT_EQ(synth::Measure(std::vector<float>(50, 0.0f), 1000, 0.1f).peak, -200.0f);
}

TEST(SynthTest, PcmKeepsTheRange) {
    const auto pcm = synth::ToPcm16({-1.5f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f});
    // Values are held to [-1, 1] and scaled by 32767, so -32768 does not appear. 0.5 gives
    // 16383.5, which rounds to 16384.
    EXPECT_EQ(pcm, (std::vector<int16_t>{-32767, -32767, 0, 16384, 32767, 32767}));
}

TEST(SynthBankTest, EffectsAreReadyAtOnceAndSongsArriveAtAnAudioStep) {
    host::AudioSystem audio;
    host::SynthBank::AddSounds(audio, {Zap()});
    const host::AudioClip* zap = audio.FindClip("zap");
    ASSERT_NE(zap, nullptr);
    EXPECT_EQ(zap->samples.size(), 11025u);
    EXPECT_FLOAT_EQ(zap->length, 0.25f);

    host::SynthBank::AddSongs(audio, {TinySong()}, 8000);
    // The pointer is taken before the samples exist and read again after the wait, so the clip has
    // to stay in place while its samples arrive.
    host::AudioClip* song = audio.FindClip("tiny");
    ASSERT_NE(song, nullptr);
    EXPECT_FLOAT_EQ(song->length, 10.0f) << "the length is known before the samples";
    EXPECT_TRUE(audio.HasPendingClips());
    audio.WaitForPendingClips();
    EXPECT_FALSE(audio.HasPendingClips());
    EXPECT_EQ(song->samples, synth::ToPcm16(synth::Render(TinySong(), 8000)));
}

TEST(SynthTest, AStoppedSongKeepsItsLengthAndFallsSilent) {
    // Set before rendering starts, so not even the first note may sound, yet the buffer still has
    // its full 10 s.
    const std::atomic<bool> stop{true};
    const auto out = synth::Render(TinySong(), 8000, &stop);
    EXPECT_EQ(out.size(), 80000u);
    EXPECT_EQ(Peak(out), 0.0f);
}

TEST(SynthBankTest, EveryClipHasItsLengthAtOnceWhetherRenderedLaterOrNever) {
    host::AudioSystem later;
    host::SynthBank::AddInBackground(later, {Zap()}, {TinySong()}, 8000, 8000);
    ASSERT_NE(later.FindClip("zap"), nullptr);
    EXPECT_FLOAT_EQ(later.FindClip("zap")->length, 0.25f);
    EXPECT_FLOAT_EQ(later.FindClip("tiny")->length, 10.0f);
    later.WaitForPendingClips();
    EXPECT_EQ(later.FindClip("zap")->samples, synth::ToPcm16(synth::Render(Zap(), 8000)));
    EXPECT_EQ(later.FindClip("tiny")->samples.size(), 80000u);

    host::AudioSystem never;
    // Gives the clips their lengths but renders nothing, so there is nothing pending and the
    // samples stay empty.
    host::SynthBank::AddSilent(never, {Zap()}, {TinySong()});
    EXPECT_FALSE(never.HasPendingClips());
    EXPECT_FLOAT_EQ(never.FindClip("zap")->length, 0.25f);
    EXPECT_TRUE(never.FindClip("tiny")->samples.empty());
    EXPECT_FLOAT_EQ(never.FindClip("tiny")->length, 10.0f);
}

TEST(SynthBankTest, AFrameMovesInFinishedSongs) {
    host::AudioSystem audio;
    host::SynthBank::AddSongs(audio, {TinySong()}, 8000);
    host::AudioClip* song = audio.FindClip("tiny");
    // Bounded so that a song that does not arrive fails the test instead of hanging it: 2000
    // rounds with a 2 ms sleep allow at least 4 s.
    for (int i = 0; i < 2000 && audio.HasPendingClips(); ++i) {
        audio.Advance(0.001f);
        if (audio.HasPendingClips()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(audio.HasPendingClips());
    EXPECT_EQ(song->samples.size(), 80000u);
}

}  // namespace
