/*
 * Turns a WAV file into samples and the samples into figures a test can check. ReadWav walks the
 * file's chunks and reports an unsuitable file through `channels` 0, which Measure answers with
 * default figures. Measure takes its overall level from Rms and finds peak, silence and offset in
 * passes of its own.
 */
#include "support/WavStats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace {

// Reads four bytes, lowest first: 44 AC 00 00 (hex) gives 44100. The caller must make sure that at
// + 4 is within the string. The cast keeps bytes above 127 from being sign-extended.
uint32_t U32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

}  // namespace

Wav ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    // A file that cannot be opened gives no bytes and also leaves here, with `channels` 0.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return w;
    int channels = 0, bits = 0, format = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string tag = bytes.substr(at, 4);
        const size_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        if (tag == "fmt " && body + 16 <= bytes.size()) {
            // Two 16-bit fields share this word: 0x00020001 means format 1 in the low half and 2
            // channels in the high half.
            format = static_cast<int>(U32(bytes, body) & 0xffff);
            channels = static_cast<int>(U32(bytes, body) >> 16);
            w.rate = static_cast<int>(U32(bytes, body + 4));
            bits = static_cast<int>(U32(bytes, body + 12) >> 16);
        } else if (tag == "data") {
            // A data chunk may declare more bytes than the file holds; the samples present are
            // still kept. The loop drops an odd last byte.
            const size_t end = std::min(bytes.size(), body + size);
            for (size_t i = body; i + 1 < end; i += 2)
                w.samples.push_back(static_cast<int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                         (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        // Chunks are padded to an even length, and the padding is not counted in `size`.
        at = body + size + (size & 1);
    }
    // Samples may have been read already for another format, but with `channels` 0 frames() is 0
    // and they are not measured.
    if (format == 1 && bits == 16 && channels > 0) w.channels = channels;
    return w;
}

double Rms(const Wav& wav, size_t from, size_t to, int channel) {
    const auto ch = static_cast<size_t>(std::max(wav.channels, 1));
    to = std::min(to, wav.frames());
    double sum = 0.0;
    size_t n = 0;
    for (size_t f = from; f < to; ++f)
        for (size_t c = 0; c < ch; ++c) {
            if (channel >= 0 && c != static_cast<size_t>(channel)) continue;
            const double v = wav.samples[f * ch + c];
            sum += v * v;
            ++n;
        }
    // An empty range or a channel the file lacks gives 0. A constant sample of 16384 gives 0.5.
    return n ? std::sqrt(sum / static_cast<double>(n)) / 32768.0 : 0.0;
}

WavStats Measure(const Wav& wav, double skip) {
    WavStats s;
    if (wav.channels <= 0 || wav.rate <= 0) return s;
    const auto ch = static_cast<size_t>(wav.channels);
    const size_t frames = wav.frames();
    s.seconds = static_cast<double>(frames) / wav.rate;
    for (int16_t v : wav.samples) {
        // Widened to int first, as the magnitude of -32768 does not fit in 16 bits; the peak can
        // thus be 32768.
        const int a = std::abs(static_cast<int>(v));
        s.peak = std::max(s.peak, a);
        if (a >= 32767) ++s.fullScale;
    }
    const double rms = Rms(wav, 0, frames);
    // An RMS of 0.5 is about -6 dB. Zero has no logarithm, so silence gets -200.
    s.rmsDb = rms > 0.0 ? 20.0 * std::log10(rms) : -200.0;
    const auto quarter = static_cast<size_t>(wav.rate / 4);
    for (auto at = static_cast<size_t>(skip * wav.rate); at + quarter <= frames; at += quarter) {
        const auto begin = wav.samples.begin() + static_cast<std::ptrdiff_t>(at * ch);
        // 32 / 32768 is about -60.2 dBFS and 33 / 32768 about -59.9, so 32 is the largest
        // magnitude that counts as silent.
        const bool silent = std::all_of(begin, begin + static_cast<std::ptrdiff_t>(quarter * ch),
                                        [](int16_t v) { return std::abs(static_cast<int>(v)) < 33; });
        if (silent) ++s.silentQuarters;
    }
    const auto window = static_cast<size_t>(10 * wav.rate);
    for (size_t at = 0; at < frames; at += window) {
        const size_t end = std::min(frames, at + window);
        if (end - at < static_cast<size_t>(wav.rate)) break;  // a last second or less says little
        // Channels are averaged apart, since opposite offsets on left and right would cancel in a
        // common mean.
        for (size_t c = 0; c < ch; ++c) {
            double sum = 0.0;
            for (size_t f = at; f < end; ++f) sum += wav.samples[f * ch + c];
            s.worstMean = std::max(s.worstMean, std::fabs(sum / static_cast<double>(end - at) / 32768.0));
        }
    }
    return s;
}

}  // namespace testing_support
