#pragma once
// Turns synthesiser descriptions into the audio system's clips: sound effects are rendered at
// once (they are short), songs get their clip and length at once and their samples from one
// worker thread, in the order given, so start-up does not wait for the music.

#include <vector>

#include "host/Synth.h"

namespace host {

class AudioSystem;

struct SynthBank {
    static constexpr int kEffectRate = 44100;
    static constexpr int kSongRate = 22050;

    /// Renders each sound and adds it as a clip under its name.
    static void AddSounds(AudioSystem& audio, const std::vector<synth::Sound>& sounds, int rate = kEffectRate);
    /// Adds a clip per song with its full length, silent until the worker has rendered it.
    static void AddSongs(AudioSystem& audio, std::vector<synth::Score> songs, int rate = kSongRate);
};

}  // namespace host
