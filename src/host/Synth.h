#pragma once
// A small deterministic synthesiser: sound effects and songs described as data are rendered into
// samples. The same description always gives the same samples, every sample lies in [−1, 1], and
// a rendering has exactly the length its description asks for.
//
// A sound is a stack of layers; each layer is an oscillator (sine, square, triangle, saw or
// noise) with a pitch sweep, a vibrato, an attack-decay-sustain-release envelope, an optional
// resonant filter (low-, high- or band-pass, its cutoff swept over the layer) and a gain. A song is
// a score: a tempo, instruments (layer stacks whose pitch follows the note), patterns (one token
// per step: a note such as "C3" or "F#4", "x"/"X" for an unpitched hit, "-" to hold, "." for
// rest) and sections that lay patterns over a number of bars, in an order.
//
// A sound or song may carry a level: the loudness its rendering is brought to (the RMS of its
// loudest stretch of `window` seconds) and a ceiling its peaks are bent under, so that every clip
// of a kind (interface sounds, effects, music) sounds as loud as the others of its kind whatever
// its layers add up to; a levelled rendering also loses its DC offset (a gentle high-pass), so its
// loudness is all sound.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace host::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };
enum class Sweep { Exponential, Linear };

struct Layer {
    Wave wave = Wave::Sine;
    /// Start and end frequency in Hz over the layer's held time (for an instrument layer: the
    /// note's frequency times these ratios, unless `fixedPitch`).
    float freqStart = 440.0f;
    float freqEnd = 440.0f;
    Sweep sweep = Sweep::Exponential;
    bool fixedPitch = false;
    /// Square waves: the fraction of the period spent high.
    float duty = 0.5f;
    float gain = 1.0f;
    /// Seconds from the sound's (or note's) start before the layer sounds.
    float start = 0.0f;
    /// Held time in seconds (≤ 0: to the end of the sound; notes: the note's length).
    float length = 0.0f;
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    /// Fade after the held time.
    float release = 0.05f;
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    FilterType filter = FilterType::None;
    float cutoffStart = 2000.0f;
    float cutoffEnd = 2000.0f;
    float resonance = 0.7f;  // the filter's Q
    /// Noise layers: the seed of their generator.
    uint32_t seed = 1;
};

/// A loudness target in dBFS. Without one (`set` false) a rendering keeps the level its layers give.
struct Level {
    bool set = false;
    /// The RMS of the loudest `window` seconds (the whole rendering when it is shorter).
    float loudness = -20.0f;
    /// No sample above this.
    float peak = -6.0f;
    float window = 0.1f;
};

/// What a rendering measures, in dBFS (−200 for silence).
struct Loudness {
    float loudness = -200.0f;
    float peak = -200.0f;
};

/// The loudness of `samples` at `rate` measured over `window` seconds, as Level defines it.
Loudness Measure(const std::vector<float>& samples, int rate, float window);

struct Sound {
    std::string name;
    float length = 0.5f;  // seconds
    float gain = 1.0f;
    std::vector<Layer> layers;
    Level level;
};

struct Instrument {
    std::string name;
    float gain = 1.0f;
    std::vector<Layer> layers;
};

struct Pattern {
    std::string name;
    int instrument = 0;  // index into Score::instruments
    /// One entry per step: the note's frequency, 0 for rest, −1 to hold the previous note, and
    /// for hits −2 (soft "x") or −3 (accented "X").
    std::vector<float> steps;
};

struct Section {
    std::string name;
    int bars = 1;
    int transpose = 0;  // semitones
    std::vector<int> patterns;  // indices into Score::patterns; each repeats to fill the bars
};

struct Score {
    std::string name;
    float tempo = 120.0f;  // beats per minute
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    float gain = 1.0f;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;
    std::vector<int> order;  // indices into sections
    Level level;

    float StepSeconds() const;
    int TotalBars() const;
    /// The song's length in seconds, known without rendering it.
    float Length() const;
};

/// The frequency of a note name such as "A4" (440 Hz), "C#3" or "Bb2"; 0 when it is not one.
float NoteFrequency(const std::string& name);
/// Parses one pattern token ("C4", "x", "X", "-", "."); false when it is none of these.
bool ParseStep(const std::string& token, float& out);

/// Renders a sound at `rate` samples per second: round(length × rate) samples in [−1, 1].
std::vector<float> Render(const Sound& sound, int rate);
/// Renders a song: round(Length() × rate) samples in [−1, 1]. A long song renders in eight
/// stretches of time side by side (the same samples on any machine). When `stop` turns true the
/// rest of the song stays silent (a game that closes does not wait for its music).
std::vector<float> Render(const Score& score, int rate, const std::atomic<bool>* stop = nullptr);
/// The samples as 16-bit PCM.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace host::synth
