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
    if (sounds.empty() && songs.empty()) return;
    std::vector<std::promise<std::vector<int16_t>>> promises(sounds.size() + songs.size());
    size_t k = 0;
    for (const synth::Sound& s : sounds)
        audio.AddPendingSamples(Placeholder(audio, s.name, s.length, effectRate), promises[k++].get_future());
    for (const synth::Score& s : songs)
        audio.AddPendingSamples(Placeholder(audio, s.name, s.Length(), songRate), promises[k++].get_future());
    const std::atomic<bool>* stopping = &audio.stopping();
    audio.AddBackgroundWork(std::async(std::launch::async, [sounds = std::move(sounds), songs = std::move(songs),
                                                            promises = std::move(promises), stopping, effectRate,
                                                            songRate]() mutable {
        size_t i = 0;
        // When the game closes early the rest stays silent.
        for (const synth::Sound& s : sounds)
            promises[i++].set_value(*stopping ? std::vector<int16_t>{} : synth::ToPcm16(synth::Render(s, effectRate)));
        for (const synth::Score& s : songs)
            promises[i++].set_value(*stopping ? std::vector<int16_t>{}
                                              : synth::ToPcm16(synth::Render(s, songRate, stopping)));
    }));
}

void SynthBank::AddSilent(AudioSystem& audio, const std::vector<synth::Sound>& sounds,
                          const std::vector<synth::Score>& songs) {
    for (const synth::Sound& s : sounds) Placeholder(audio, s.name, s.length, kEffectRate);
    for (const synth::Score& s : songs) Placeholder(audio, s.name, s.Length(), kSongRate);
}

}  // namespace host
