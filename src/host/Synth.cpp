#include "host/Synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <future>
#include <numbers>

namespace host::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
/// The last moments of a sound fade out so that it never ends on a click.
constexpr float kEndFade = 0.003f;
/// How often a swept filter recomputes its coefficients, in samples.
constexpr int kFilterBlock = 16;
/// A song renders in this many stretches of time...
constexpr int64_t kSongSlices = 8;
/// ...side by side when it has at least this many samples.
constexpr int64_t kParallelSongSamples = 200000;

// xorshift32: the same seed gives the same noise on every run.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// A state-variable filter in the trapezoidal form: stable at any cutoff below half the rate.
struct Filter {
    FilterType type = FilterType::None;
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
    void Tune(double cutoff, double q, int rate) {
        const double fc = std::clamp(cutoff, 10.0, 0.45 * rate);
        const double g = std::tan(std::numbers::pi * fc / rate);
        k = 1.0 / std::max(q, 0.1);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double Run(double v0) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
            case FilterType::LowPass: return v2;
            case FilterType::HighPass: return v0 - k * v1 - v2;
            case FilterType::BandPass: return v1;
            case FilterType::None: break;
        }
        return v0;
    }
};

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

float Sweep(Sweep kind, float from, float to, float t) {
    if (kind == Sweep::Linear || from <= 0.0f || to <= 0.0f) return Lerp(from, to, t);
    return from * std::pow(to / from, t);
}

// The envelope's level `t` seconds into a layer held for `held` seconds.
float Envelope(const Layer& l, float t, float held) {
    auto level = [&l](float u) {
        if (u < l.attack) return l.attack > 0.0f ? u / l.attack : 1.0f;
        u -= l.attack;
        if (u < l.decay) return l.decay > 0.0f ? Lerp(1.0f, l.sustain, u / l.decay) : l.sustain;
        return l.sustain;
    };
    if (t < held) return level(t);
    if (l.release <= 0.0f) return 0.0f;
    const float r = 1.0f - (t - held) / l.release;
    return r > 0.0f ? level(held) * r : 0.0f;
}

// Adds one layer to `out` from sample `first`: the layer is held for `held` seconds and rings
// out over its release. `pitch` > 0 multiplies its frequencies (a note); `amp` scales it.
void AddLayer(const Layer& l, float pitch, float held, float amp, uint32_t seedOffset, int rate,
              std::vector<float>& out, int64_t first) {
    if (first >= static_cast<int64_t>(out.size()) || held <= 0.0f) return;
    const float f0 = pitch > 0.0f && !l.fixedPitch ? pitch * l.freqStart : l.freqStart;
    const float f1 = pitch > 0.0f && !l.fixedPitch ? pitch * l.freqEnd : l.freqEnd;
    const float total = held + std::max(l.release, 0.0f);
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(std::ceil(total * static_cast<float>(rate))),
                                            static_cast<int64_t>(out.size()) - first);
    Noise noise(l.seed + seedOffset * 7919u);
    Filter filter;
    filter.type = l.filter;
    double phase = 0.0;
    float held_noise = noise.Next();
    const float inv = 1.0f / static_cast<float>(rate);
    // An exponential sweep is a fixed ratio per sample over the held time.
    const bool exponential = l.sweep == Sweep::Exponential && f0 > 0.0f && f1 > 0.0f;
    const double heldSamples = std::max(static_cast<double>(held) * rate, 1.0);
    const double ratio = exponential ? std::pow(static_cast<double>(f1) / f0, 1.0 / heldSamples) : 1.0;
    double swept = f0;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * inv;
        const float u = std::min(t / held, 1.0f);
        float f = exponential ? static_cast<float>(swept) : Sweep(l.sweep, f0, f1, u);
        if (exponential && static_cast<double>(i) < heldSamples) swept *= ratio;
        if (l.vibratoDepth != 0.0f && l.vibratoRate > 0.0f)
            f *= std::pow(2.0f, l.vibratoDepth / 12.0f * static_cast<float>(std::sin(kTwoPi * l.vibratoRate * t)));
        double step = static_cast<double>(f) / rate;
        phase += step;
        const bool wrapped = phase >= 1.0;
        phase -= std::floor(phase);
        float v = 0.0f;
        switch (l.wave) {
            case Wave::Sine: v = static_cast<float>(std::sin(kTwoPi * phase)); break;
            case Wave::Square: v = phase < l.duty ? 1.0f : -1.0f; break;
            case Wave::Triangle: v = static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0); break;
            case Wave::Saw: v = static_cast<float>(2.0 * phase - 1.0); break;
            case Wave::Noise:
                // Sample-and-hold noise: a new value each period of the layer's frequency, so a
                // low frequency gives a rumble and a high one hiss.
                if (wrapped || f <= 0.0f || step >= 1.0) held_noise = noise.Next();
                v = held_noise;
                break;
        }
        if (filter.type != FilterType::None) {
            if (i % kFilterBlock == 0) filter.Tune(Sweep(Sweep::Exponential, l.cutoffStart, l.cutoffEnd, u), l.resonance, rate);
            v = static_cast<float>(filter.Run(v));
        }
        out[static_cast<size_t>(first + i)] += v * l.gain * amp * Envelope(l, t, held);
    }
}

// Keeps every sample inside [−1, 1]: quiet samples pass unchanged, loud ones bend smoothly
// toward the limit instead of clipping hard.
float Limit(float x) {
    constexpr float knee = 0.8f;
    const float a = std::fabs(x);
    if (!(a > knee)) return std::isfinite(x) ? x : 0.0f;
    const float over = std::tanh((a - knee) / (1.0f - knee)) * (1.0f - knee);
    return std::copysign(std::min(knee + over, 1.0f), x);
}

/// The corner of the high-pass that takes every rendering's DC offset away.
constexpr double kDcCornerHz = 12.0;
/// How close to its target a levelled rendering ends up, in dB.
constexpr float kLevelTolerance = 0.05f;

float FromDb(float db) { return std::pow(10.0f, db / 20.0f); }

void RemoveDc(std::vector<float>& out, int rate) {
    const double r = std::exp(-2.0 * std::numbers::pi * kDcCornerHz / std::max(rate, 1));
    double lastIn = 0.0, lastOut = 0.0;
    for (float& v : out) {
        const double x = std::isfinite(v) ? v : 0.0;
        lastOut = x - lastIn + r * lastOut;
        lastIn = x;
        v = static_cast<float>(lastOut);
    }
}

/// `raw` scaled by `gain` and bent under `ceiling` (the clip's soft limiter, scaled to its ceiling).
void Shape(const std::vector<float>& raw, float gain, float ceiling, std::vector<float>& out) {
    for (size_t i = 0; i < raw.size(); ++i) out[i] = Limit(raw[i] * gain / ceiling) * ceiling;
}

void EndFade(std::vector<float>& out, int rate) {
    const size_t fade = std::min(out.size(), static_cast<size_t>(kEndFade * static_cast<float>(rate)));
    for (size_t i = out.size() - fade; i < out.size(); ++i)
        out[i] *= static_cast<float>(out.size() - i - 1) / static_cast<float>(fade);
}

void Finish(std::vector<float>& out, float gain, const Level& level, int rate) {
    for (float& v : out) v *= gain;
    if (!level.set) {
        for (float& v : out) v = Limit(v);
        EndFade(out, rate);
        return;
    }
    RemoveDc(out, rate);
    EndFade(out, rate);
    if (!(Measure(out, rate, level.window).loudness > -200.0f)) return;
    // Scale toward the target, bending peaks under the ceiling; the bending takes a little
    // loudness away, so the gain is found again from what came out.
    const std::vector<float> raw = out;
    const float ceiling = std::min(FromDb(level.peak), 1.0f);
    float g = FromDb(level.loudness - Measure(raw, rate, level.window).loudness);
    for (int pass = 0; pass < 8; ++pass) {
        Shape(raw, g, ceiling, out);
        const float off = level.loudness - Measure(out, rate, level.window).loudness;
        if (std::fabs(off) < kLevelTolerance) break;
        g *= FromDb(off);
    }
}

size_t SampleCount(float seconds, int rate) {
    if (!(seconds > 0.0f) || rate <= 0) return 0;
    return static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

}  // namespace

Loudness Measure(const std::vector<float>& samples, int rate, float window) {
    Loudness m;
    if (samples.empty() || rate <= 0) return m;
    const size_t n = std::clamp<size_t>(static_cast<size_t>(std::lround(static_cast<double>(window) * rate)), 1,
                                        samples.size());
    double sum = 0.0, loudest = 0.0;
    float peak = 0.0f;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double v = samples[i];
        sum += v * v;
        if (i >= n) sum -= static_cast<double>(samples[i - n]) * samples[i - n];
        if (i + 1 >= n) loudest = std::max(loudest, sum);
        peak = std::max(peak, std::fabs(samples[i]));
    }
    const double rms = std::sqrt(std::max(loudest, 0.0) / static_cast<double>(n));
    if (rms > 1e-10) m.loudness = static_cast<float>(20.0 * std::log10(rms));
    if (peak > 1e-10f) m.peak = 20.0f * std::log10(peak);
    return m;
}

float Score::StepSeconds() const {
    const float bpm = tempo > 0.0f ? tempo : 120.0f;
    return 60.0f / bpm / static_cast<float>(std::max(stepsPerBeat, 1));
}

int Score::TotalBars() const {
    int bars = 0;
    for (int s : order)
        if (s >= 0 && s < static_cast<int>(sections.size())) bars += std::max(sections[static_cast<size_t>(s)].bars, 0);
    return bars;
}

float Score::Length() const {
    return StepSeconds() * static_cast<float>(TotalBars() * std::max(beatsPerBar, 1) * std::max(stepsPerBeat, 1));
}

float NoteFrequency(const std::string& name) {
    if (name.size() < 2) return 0.0f;
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kOffsets[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return 0.0f;
    const int octave = name[i] - '0';
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

bool ParseStep(const std::string& token, float& out) {
    if (token == ".") out = 0.0f;
    else if (token == "-") out = -1.0f;
    else if (token == "x") out = -2.0f;
    else if (token == "X") out = -3.0f;
    else {
        out = NoteFrequency(token);
        return out > 0.0f;
    }
    return true;
}

std::vector<float> Render(const Sound& sound, int rate) {
    std::vector<float> out(SampleCount(sound.length, rate), 0.0f);
    for (const Layer& l : sound.layers) {
        const float held = l.length > 0.0f ? l.length : sound.length - l.start - std::max(l.release, 0.0f);
        AddLayer(l, 0.0f, std::max(held, 0.001f), 1.0f, 0, rate, out,
                 static_cast<int64_t>(SampleCount(l.start, rate)));
    }
    Finish(out, sound.gain, sound.level, rate);
    return out;
}

std::vector<float> Render(const Score& score, int rate, const std::atomic<bool>* stop) {
    std::vector<float> out(SampleCount(score.Length(), rate), 0.0f);
    const auto total = static_cast<int64_t>(out.size());
    const double stepSeconds = score.StepSeconds();
    const int stepsPerBar = std::max(score.beatsPerBar, 1) * std::max(score.stepsPerBeat, 1);

    // Every note of the song, in score order (each numbered, which seeds its noise).
    struct Note {
        int64_t first;  // sample
        float pitch, held, amp;
        const Instrument* instrument;
        uint32_t number;
    };
    std::vector<Note> notes;
    int64_t sectionStart = 0;  // in steps
    uint32_t noteCount = 0;
    for (int s : score.order) {
        if (s < 0 || s >= static_cast<int>(score.sections.size())) continue;
        const Section& section = score.sections[static_cast<size_t>(s)];
        const int64_t steps = static_cast<int64_t>(std::max(section.bars, 0)) * stepsPerBar;
        const float transpose = std::pow(2.0f, static_cast<float>(section.transpose) / 12.0f);
        for (int p : section.patterns) {
            if (p < 0 || p >= static_cast<int>(score.patterns.size())) continue;
            const Pattern& pattern = score.patterns[static_cast<size_t>(p)];
            if (pattern.steps.empty() || pattern.instrument < 0 ||
                pattern.instrument >= static_cast<int>(score.instruments.size()))
                continue;
            const Instrument& inst = score.instruments[static_cast<size_t>(pattern.instrument)];
            const auto n = static_cast<int64_t>(pattern.steps.size());
            for (int64_t i = 0; i < steps; ++i) {
                const float token = pattern.steps[static_cast<size_t>(i % n)];
                if (token == 0.0f || token == -1.0f) continue;
                int64_t length = 1;
                while (i + length < steps && pattern.steps[static_cast<size_t>((i + length) % n)] == -1.0f) ++length;
                const bool hit = token < 0.0f;
                const float pitch = hit ? 0.0f : token * transpose;
                const float amp = token == -2.0f ? 0.6f : (token == -3.0f ? 1.0f : 0.85f);
                const float held = static_cast<float>(static_cast<double>(length) * stepSeconds);
                const int64_t first = static_cast<int64_t>(
                    std::llround(static_cast<double>(sectionStart + i) * stepSeconds * rate));
                notes.push_back({first, pitch, held, amp, &inst, ++noteCount});
            }
        }
        sectionStart += steps;
    }

    // The song in stretches of time, each rendered into a buffer of its own (the notes that start
    // in it, ringing on past its end) and then added up in order. The stretches are the same on
    // every machine, so the samples are; the stretches of a long song render side by side.
    struct Slice {
        std::vector<const Note*> notes;
        int64_t begin = INT64_MAX, end = 0;
        std::vector<float> samples;
    };
    std::array<Slice, kSongSlices> slices;
    for (const Note& note : notes) {
        if (note.first >= total) continue;
        Slice& slice = slices[static_cast<size_t>(note.first * kSongSlices / std::max<int64_t>(total, 1))];
        slice.notes.push_back(&note);
        for (const Layer& l : note.instrument->layers) {
            const float held = l.length > 0.0f ? std::min(l.length, note.held) : note.held;
            const int64_t from = note.first + static_cast<int64_t>(SampleCount(l.start, rate));
            const auto ring = static_cast<int64_t>(std::ceil((held + std::max(l.release, 0.0f)) * static_cast<float>(rate)));
            slice.begin = std::min(slice.begin, from);
            slice.end = std::max(slice.end, std::min(total, from + ring));
        }
    }
    const auto renderSlice = [&](Slice& slice) {
        if (slice.notes.empty() || slice.end <= slice.begin) return;
        slice.samples.assign(static_cast<size_t>(slice.end - slice.begin), 0.0f);
        for (const Note* note : slice.notes) {
            if (stop && stop->load(std::memory_order_relaxed)) return;
            for (const Layer& l : note->instrument->layers) {
                const float layerHeld = l.length > 0.0f ? std::min(l.length, note->held) : note->held;
                AddLayer(l, note->pitch, layerHeld, note->amp * note->instrument->gain, note->number, rate, slice.samples,
                         note->first + static_cast<int64_t>(SampleCount(l.start, rate)) - slice.begin);
            }
        }
    };
    if (total >= kParallelSongSamples) {
        std::array<std::future<void>, kSongSlices> running;
        for (size_t i = 0; i < slices.size(); ++i) running[i] = std::async(std::launch::async, renderSlice, std::ref(slices[i]));
        for (auto& r : running) r.wait();
    } else {
        for (Slice& slice : slices) renderSlice(slice);
    }
    for (const Slice& slice : slices)
        for (size_t i = 0; i < slice.samples.size(); ++i) out[static_cast<size_t>(slice.begin) + i] += slice.samples[i];
    Finish(out, score.gain, score.level, rate);
    return out;
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

}  // namespace host::synth
