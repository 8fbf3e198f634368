/*
 * Polls the playing song's position and starts the next one shortly before the end. Both the menu
 * song and the random choice go through Play, which swaps the clip on the one source. The skips
 * move the position, and leave the change of song to Update when they land inside the clip.
 */
#include "presentation/MusicController.h"

#include "host/AudioClip.h"
#include "host/AudioSource.h"
#include "host/GameObject.h"
#include "host/World.h"

namespace {

constexpr float kChangeBeforeEnd = 0.5f;
constexpr float kEndOfSongLead = 5.0f;
constexpr std::string_view kMenuSongName = "MainMenu";

}  // namespace

void MusicController::Start() {
    if (gameScreen && gameScreen->activeSelf()) InstantChangeMusic();
}

void MusicController::Update() {
    if (!aSource || !aSource->clip) return;
    const host::AudioClip& clip = *aSource->clip;
    // A song of 180 s is changed once its position passes 179.5 s.
    if (aSource->time() <= clip.length - kChangeBeforeEnd) return;
    // The clip's name decides, not a comparison with menuMusic, so a menu song with another name
    // is followed by a gameplay song.
    if (clip.name == kMenuSongName) {
        world().log().Info("<color=yellow> Playing main menu song again</color>");
        PlayMenuMusic();
    } else {
        world().log().Info("<color=cyan>Song ended. Changing clip.</color>");
        InstantChangeMusic();
    }
    // With no gameplay songs nothing was swapped, and this sends the current clip back to its
    // start.
    aSource->SetTime(0.0f);
}

void MusicController::Play(host::AudioClip* clip) {
    if (!aSource) return;
    aSource->Stop();
    aSource->clip = clip;
    aSource->Play();
}

void MusicController::PlayMenuMusic() { Play(menuMusic); }

void MusicController::InstantChangeMusic() {
    if (allGameplayMusic.empty()) return;
    // The range ends at n − 1: the last of two or more songs is never drawn.
    const int n = static_cast<int>(allGameplayMusic.size());
    // Five songs draw an index from 0 to 3; a single song gives Range(0, 0), hence index 0.
    const int i = world().chance().Range(0, n - 1);
    Play(allGameplayMusic[static_cast<size_t>(i)]);
}

void MusicController::SkipSeconds(float seconds) {
    if (!aSource || !aSource->clip) return;
    const float t = aSource->time() + seconds;
    if (t > aSource->clip->length) InstantChangeMusic();
    else aSource->SetTime(t);
}

void MusicController::GoToTheEndOfTheSong() {
    // In a 180 s song this lands at 175 s, so Update changes the song about 4.5 s later.
    if (aSource && aSource->clip) aSource->SetTime(aSource->clip->length - kEndOfSongLead);
}
