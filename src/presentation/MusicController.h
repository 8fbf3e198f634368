#pragma once
// The background music: the menu song, or a random gameplay song, moving on half a second before
// the current song ends (the menu song named "MainMenu" restarts itself; any other song hands over
// to a random gameplay song). Gameplay songs are drawn from 0 ≤ i < n − 1, so with two or more
// songs the last one is never picked, and a list of one always gives that song.
//
// Every field is an editor value; clips belong to the world's audio system.

#include <vector>

#include "host/Behaviour.h"

namespace host {
struct AudioClip;
class AudioSource;
class GameObject;
}  // namespace host

class MusicController : public host::BehaviourOf<MusicController> {
public:
    /// When active as the controller starts, gameplay music starts at once.
    host::GameObject* gameScreen = nullptr;
    host::AudioSource* aSource = nullptr;
    /// The menu song, expected to be named "MainMenu".
    host::AudioClip* menuMusic = nullptr;
    /// At least one song (the data loader refuses an empty list; an empty one plays nothing).
    std::vector<host::AudioClip*> allGameplayMusic;
    /// Declared; nothing reads it.
    int currentClipLenght = 0;

    void PlayMenuMusic();
    /// A random gameplay song from its start.
    void InstantChangeMusic();
    void Skip10Sec() { SkipSeconds(10.0f); }
    void Skip30Sec() { SkipSeconds(30.0f); }
    void Skip60Sec() { SkipSeconds(60.0f); }
    /// Five seconds before the end of the current song.
    void GoToTheEndOfTheSong();

protected:
    void Start() override;
    void Update() override;

private:
    /// Jumps forward, or changes to a random gameplay song when the jump passes the end.
    void SkipSeconds(float seconds);
    void Play(host::AudioClip* clip);
};
