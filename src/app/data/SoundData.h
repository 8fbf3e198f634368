#pragma once
// The game's sounds as data: data/sounds.json describes every sound effect for the synthesiser
// (layers of oscillators and noise with envelopes, pitch sweeps and filters), data/music/*.json
// holds the songs' scores (tempo, instruments, patterns, sections and their order). sounds.json
// also gives the level of each category of sound ("levels": loudness, peak and the window the
// loudness is measured over); a sound names its category, and every song is "music". Load reads
// and checks them all, or gives one message naming the file, the entry and the field at fault.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/Synth.h"

struct SoundData {
    /// The longest song, in seconds: a song is rendered whole into memory (about 5 MB a minute),
    /// so a longer one is refused at load rather than left to fill the memory or hang a recording.
    static constexpr double kMaxSongSeconds = 5 * 60;

    /// The level every song takes.
    static constexpr const char* kMusicLevel = "music";

    /// By category ("interface", "effects", "music" in the shipped data).
    std::map<std::string, host::synth::Level, std::less<>> levels;
    std::vector<host::synth::Sound> sounds;
    /// Songs in file-name order.
    std::vector<host::synth::Score> songs;

    /// Reads `folder`/sounds.json and every `folder`/music/*.json.
    static std::unique_ptr<SoundData> Load(const std::string& folder, std::string& error);
    /// The same from texts: "sounds.json" and "music/<name>.json" keys as a folder would give.
    static std::unique_ptr<SoundData> FromTexts(const std::map<std::string, std::string>& files, std::string& error);

    const host::synth::Sound* FindSound(std::string_view name) const;
    const host::synth::Score* FindSong(std::string_view name) const;

};
