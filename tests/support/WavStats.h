#pragma once
// Reads a 16-bit PCM WAV file (what --audio-out writes) and measures it as a listener would check a
// mix: its peak, the samples at full scale, the quarter-seconds that are silent, and the offset
// of every 10 s stretch. scripts/audio-stats prints the same figures for a file at hand.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct Wav {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

/// The file's format and samples; `channels` is 0 when it is not a 16-bit PCM WAV file.
Wav ReadWav(const std::string& path);

struct WavStats {
    double seconds = 0.0;
    int peak = 0;               // the largest |sample|
    int64_t fullScale = 0;      // samples at ±32767 or beyond
    int silentQuarters = 0;     // quarter-seconds after `skip` whose every sample is under −60 dBFS
    double worstMean = 0.0;     // the largest |mean| of a channel in a 10 s stretch (full scale 1)
    double rmsDb = -200.0;      // the whole file's RMS in dBFS
};

/// Measures `wav`; the first `skip` seconds are not checked for silence.
WavStats Measure(const Wav& wav, double skip = 2.0);

/// The RMS of frames [from, to) of one channel (−1: every channel), full scale 1.
double Rms(const Wav& wav, size_t from, size_t to, int channel = -1);

}  // namespace testing_support
