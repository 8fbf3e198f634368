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

void SynthBank::AddSongs(AudioSystem& audio, std::vector<synth::Score> songs, int rate) {
    if (songs.empty()) return;
    std::vector<std::promise<std::vector<int16_t>>> promises(songs.size());
    for (size_t i = 0; i < songs.size(); ++i) {
        AudioClip clip;
        clip.name = songs[i].name;
        clip.sampleRate = rate;
        clip.length = static_cast<float>(std::lround(static_cast<double>(songs[i].Length()) * rate)) /
                      static_cast<float>(rate);
        audio.AddPendingSamples(audio.AddClip(clip), promises[i].get_future());
    }
    const std::atomic<bool>* stopping = &audio.stopping();
    audio.AddBackgroundWork(std::async(std::launch::async, [songs = std::move(songs), promises = std::move(promises),
                                                            rate, stopping]() mutable {
        for (size_t i = 0; i < songs.size(); ++i) {
            // When the game closes early the rest stays silent.
            if (*stopping) {
                promises[i].set_value({});
                continue;
            }
            promises[i].set_value(synth::ToPcm16(synth::Render(songs[i], rate)));
        }
    }));
}

}  // namespace host
