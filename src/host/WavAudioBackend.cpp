/*
 * Turns each frame's step time into a whole number of sample frames, mixes them in chunks and
 * appends them as 16-bit PCM. The constructor writes a header with zero sizes, Submit adds sound,
 * and Finish rewrites the header in a regular file before closing it. The first error is held in
 * failure_, after which Put and Submit do nothing.
 */
#include "host/WavAudioBackend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "host/AudioSystem.h"

namespace host {

namespace {

constexpr int kChunk = 4096;

// Stores the low byte first, as WAV requires, whatever the machine's byte order.
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

}  // namespace

WavAudioBackend::WavAudioBackend(const std::string& path, std::string* error) : path_(path) {
    buffer_.resize(kChunk * kChannels);
    pcm_.resize(kChunk * kChannels);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return;
    }
    // A pipe or a terminal takes the sound as it comes; only a file gets its sizes filled in.
    struct stat st {};
    seekable_ = ::fstat(::fileno(file_), &st) == 0 && S_ISREG(st.st_mode);
    WriteHeader();
}

WavAudioBackend::~WavAudioBackend() { Finish(nullptr); }

void WavAudioBackend::Put(const void* bytes, size_t size) {
    if (failure_ != 0) return;
    // Reset so that an old error is not blamed for this write; if none is set, EIO stands in,
    // since 0 would mean success.
    errno = 0;
    if (std::fwrite(bytes, 1, size, file_) != size) failure_ = errno != 0 ? errno : EIO;
}

bool WavAudioBackend::Finish(std::string* error) {
    if (!file_) return true;
    if (seekable_) WriteHeader();
    errno = 0;
    if (std::fflush(file_) != 0 && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
    errno = 0;
    if (std::fclose(file_) != 0 && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
    // Makes a second Finish, such as the destructor's, return at once.
    file_ = nullptr;
    if (failure_ == 0) return true;
    std::string what = "cannot write " + path_ + ": " + std::strerror(failure_);
    if (seekable_ && ::unlink(path_.c_str()) == 0) what += "; the cut file was removed";
    if (error) *error = what;
    return false;
}

void WavAudioBackend::WriteHeader() {
    unsigned char h[44];
    constexpr int kFrameBytes = 2 * kChannels;
    // Capped so that the 32-bit size fields cannot wrap around.
    const auto bytes = static_cast<uint32_t>(std::min<int64_t>(written_ * kFrameBytes, 0x7fffffff));
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + bytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, kChannels);
    Put32(h + 24, kRate);
    Put32(h + 28, kRate * kFrameBytes);
    Put16(h + 32, kFrameBytes);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, bytes);
    if (seekable_ && std::fseek(file_, 0, SEEK_SET) != 0 && failure_ == 0) failure_ = errno;
    Put(h, sizeof h);
    // Returns to the end so that sound is appended after the header and the data already there.
    if (seekable_ && std::fseek(file_, 0, SEEK_END) != 0 && failure_ == 0) failure_ = errno;
}

void WavAudioBackend::Submit(const AudioSystem& audio) {
    if (!file_ || failure_ != 0) return;
    mix_.Capture(audio);
    // A step of 1/64 s owes 689.0625 frames: 689 are written now and 0.0625 carries over, so after
    // sixteen such steps one extra frame is written and no time is lost.
    owed_ += static_cast<double>(std::max(audio.lastStep(), 0.0f)) * kRate;
    auto frames = static_cast<int64_t>(owed_);
    owed_ -= static_cast<double>(frames);
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kChunk));
        const auto values = static_cast<size_t>(n * kChannels);
        // The buffer is reused, so the previous chunk's samples are cleared first.
        std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(values), 0.0f);
        mix_.Mix(buffer_.data(), n, kRate);
        master_.Process(buffer_.data(), n);
        // Clamping first keeps loud sums from overflowing 16 bits; 1.0 becomes 32767 and -1.0
        // becomes -32767.
        for (size_t i = 0; i < values; ++i)
            pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(buffer_[i], -1.0f, 1.0f) * 32767.0f));
        Put(pcm_.data(), sizeof(int16_t) * values);
        written_ += n;
        frames -= n;
    }
}

}  // namespace host
