#pragma once
// Turns synthesiser descriptions into the audio system's clips. Every clip gets its name and
// length at once; its samples come at once (AddSounds), from worker threads (AddInBackground: the
// effects on one, the songs in order on another, so start-up waits for none of it), or never
// (AddSilent, for runs that nobody hears).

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
    /// Adds every clip with its length now and renders them on worker threads: the sounds on
    /// one, in order, and the songs in order on another.
    static void AddInBackground(AudioSystem& audio, std::vector<synth::Sound> sounds, std::vector<synth::Score> songs,
                                int effectRate = kEffectRate, int songRate = kSongRate);
    /// Adds every clip with its length and no samples.
    static void AddSilent(AudioSystem& audio, const std::vector<synth::Sound>& sounds,
                          const std::vector<synth::Score>& songs);
};

}  // namespace host
