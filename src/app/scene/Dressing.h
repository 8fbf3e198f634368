#pragma once
// Dresses a scene with the game's looks and sounds (the records of data/Assets.h): art on every
// sprite, the clips rendered, sounds and particles on templates and objects, muzzle flashes, the
// music and the shake on hits.

struct Assets;

namespace host {
class AudioSource;
class GameObject;
class World;
}

struct Dressing {
    /// The object that plays the music from the splash on (it outlives scene loads).
    static constexpr const char* kMusicObject = "Music";
    /// How long a song that is cut off fades under the next one.
    static constexpr float kSongFadeSeconds = 1.0f;
    /// The longest the first frame waits for the menu song's samples.
    static constexpr float kMenuSongWaitSeconds = 3.0f;

    /// Before a scene is built: every sprite takes its art, and the clips are rendered.
    static void Install(const Assets& assets, host::World& world);
    /// The clips alone, once per world (effects and songs on worker threads).
    static void InstallSounds(const Assets& assets, host::World& world);
    /// The music's source: its level, its mixer group and the fade between songs.
    static void DressMusicSource(const Assets& assets, host::AudioSource& source);
    /// Starts the menu song on a music object of its own that outlives scene loads, so it plays
    /// from the splash on (its samples waited for, a few seconds at most); the game scene's music
    /// controller takes it over.
    static host::AudioSource& StartMenuMusic(const Assets& assets, host::World& world);
    /// After the scene is built: sounds and particles on its templates and objects (sounds of the
    /// play field panned by their place, every sound but the music under the effects level),
    /// muzzle flashes, the music and the shake on hits.
    static void DressScene(const Assets& assets, host::World& world);
    /// Flash art on the muzzles of an enemy template and its children.
    static void DressMuzzles(const Assets& assets, host::World& world, host::GameObject& o);
};
