#pragma once
// An audio backend without a device: after each frame it mixes that frame's time of the live
// voices through the master stage (as the SDL2 device plays them) and appends it to a 16-bit
// stereo WAV file. Headless runs use it so that a check can listen to a game without speakers. Every write is checked:
// the first failure (a full disk) stops the writing, and Finish reports it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/AudioBackend.h"
#include "host/AudioMaster.h"
#include "host/AudioMixdown.h"

namespace host {

class WavAudioBackend final : public AudioBackend {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = AudioMixdown::kChannels;

    /// Creates (or truncates) the file; check ok(), `error` says why it failed.
    WavAudioBackend(const std::string& path, std::string* error);
    /// Finishes the file if Finish was not called (a failure then goes unreported).
    ~WavAudioBackend() override;
    WavAudioBackend(const WavAudioBackend&) = delete;
    WavAudioBackend& operator=(const WavAudioBackend&) = delete;

    bool ok() const { return file_ != nullptr; }
    void Submit(const AudioSystem& audio) override;
    /// Writes the header's sizes, flushes and closes the file. False with `error` when any
    /// write, the flush or the close failed; a regular file cut short that way is removed, so
    /// no half recording is left that looks whole. Later frames write nothing.
    bool Finish(std::string* error);
    /// Frames (a sample for each channel) written so far.
    int64_t framesWritten() const { return written_; }

private:
    void WriteHeader();
    /// Writes `bytes` at the current place; the first failure is kept in failure_.
    void Put(const void* bytes, size_t size);

    std::string path_;
    std::FILE* file_ = nullptr;
    bool seekable_ = false;
    int failure_ = 0;  ///< errno of the first failed write, 0 while all went well
    AudioMixdown mix_;
    AudioMaster master_{kRate};
    std::vector<float> buffer_;
    std::vector<int16_t> pcm_;
    double owed_ = 0.0;  // fractions of a sample carried to the next frame
    int64_t written_ = 0;
};

}  // namespace host
