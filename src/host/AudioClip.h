#pragma once
// A sound: its name and length in seconds, and (when the art has it) 16-bit PCM samples that an
// audio backend can play. Clips are owned by the audio system; sources point at them.

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved; may be empty (silent clip of `length`)
};

}  // namespace host
