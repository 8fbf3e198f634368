/*
 * Puts synthesiser descriptions into the audio system as clips, either rendered on the spot or as
 * placeholders that have a length but no samples. On the background route each placeholder is
 * paired with a future, and a worker thread fills the matching promise, so the caller need not
 * wait for the rendering. The audio system is given the futures and the workers' handles, and its
 * stopping flag makes the workers hand over empty samples instead.
 */
#include "host/SynthBank.h"

#include <cmath>
#include <future>
#include <memory>

#include "host/AudioSystem.h"

namespace host {

void SynthBank::AddSounds(AudioSystem& audio, const std::vector<synth::Sound>& sounds, int rate) {
    for (const synth::Sound& s : sounds) {
        AudioClip clip;
        clip.name = s.name;
        clip.sampleRate = rate;
        clip.samples = synth::ToPcm16(synth::Render(s, rate));
        clip.length = static_cast<float>(clip.samples.size()) / static_cast<float>(rate);
        audio.AddClip(clip);
    }
}

namespace {

// Rounds to whole samples as a rendering does, so a placeholder's length agrees with the samples
// that come later: 0.0001 s at 44100 is 4.41 samples, so 4, or about 0.0000907 s.
float Seconds(float length, int rate) {
    return static_cast<float>(std::lround(static_cast<double>(length) * rate)) / static_cast<float>(rate);
}

AudioClip& Placeholder(AudioSystem& audio, const std::string& name, float length, int rate) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = rate;
    clip.length = Seconds(length, rate);
    return audio.AddClip(clip);
}

}  // namespace

void SynthBank::AddSongs(AudioSystem& audio, std::vector<synth::Score> songs, int rate) {
    AddInBackground(audio, {}, std::move(songs), kEffectRate, rate);
}

void SynthBank::AddInBackground(AudioSystem& audio, std::vector<synth::Sound> sounds, std::vector<synth::Score> songs,
                                int effectRate, int songRate) {
    // The workers keep this pointer after the call returns, so the flag must outlive them.
    const std::atomic<bool>* stopping = &audio.stopping();
    // The sounds on one worker and the songs on another, each in order: the first song (its
    // stretches side by side, see synth::Render) is ready in a fraction of a second.
    if (!sounds.empty()) {
        std::vector<std::promise<std::vector<int16_t>>> promises(sounds.size());
        // The futures and names are taken here because the next step moves both vectors into the
        // worker; a moved promise still feeds the future taken from it.
        for (size_t i = 0; i < sounds.size(); ++i)
            audio.AddPendingSamples(Placeholder(audio, sounds[i].name, sounds[i].length, effectRate),
                                    promises[i].get_future());
        // The handle must be kept: the destructor of a future from std::async waits for its work,
        // so dropping it would block here.
        audio.AddBackgroundWork(std::async(std::launch::async, [sounds = std::move(sounds),
                                                                promises = std::move(promises), stopping,
                                                                effectRate]() mutable {
            // When the game closes early the rest stays silent.
            for (size_t i = 0; i < sounds.size(); ++i)
                promises[i].set_value(*stopping ? std::vector<int16_t>{}
                                                : synth::ToPcm16(synth::Render(sounds[i], effectRate)));
        }));
    }
    if (!songs.empty()) {
        std::vector<std::promise<std::vector<int16_t>>> promises(songs.size());
        for (size_t i = 0; i < songs.size(); ++i)
            audio.AddPendingSamples(Placeholder(audio, songs[i].name, songs[i].Length(), songRate),
                                    promises[i].get_future());
        audio.AddBackgroundWork(std::async(std::launch::async, [songs = std::move(songs),
                                                                promises = std::move(promises), stopping,
                                                                songRate]() mutable {
            // A song also gets the flag itself, so one already being rendered can go quiet
            // part-way. Promises are still filled when stopping, in order, so nobody waiting on a
            // later song is left without a value.
            for (size_t i = 0; i < songs.size(); ++i)
                promises[i].set_value(*stopping ? std::vector<int16_t>{}
                                                : synth::ToPcm16(synth::Render(songs[i], songRate, stopping)));
        }));
    }
}

void SynthBank::AddSilent(AudioSystem& audio, const std::vector<synth::Sound>& sounds,
                          const std::vector<synth::Score>& songs) {
    // These are the default rates of AddInBackground, so the lengths round the same way.
    for (const synth::Sound& s : sounds) Placeholder(audio, s.name, s.length, kEffectRate);
    for (const synth::Score& s : songs) Placeholder(audio, s.name, s.Length(), kSongRate);
}

}  // namespace host
