#pragma once
// The scene's presentation objects, made from presentation.json's records: the sound player, the
// volume settings, the music, the coin read-out, the results tally, the tutorial and the backdrop
// bands.

#include "app/data/PresentationData.h"

class AudioPlayer;
class CoinsEarned;
class CoinsEarnedMk2;
class CoinsEarnedMk3;
class GameManager;
class MixLevels;
class MusicController;
class SettingsMenu;
class TutorialSlides;
class UIController;

namespace host {
class AudioSource;
class Transform;
class World;
}

/// The presentation objects of one scene, for the screens to bind their widgets to (every widget
/// field is left empty here; the tally counts with stand-ins until the screen gives it bars).
struct PresentationScene {
    AudioPlayer* audioPlayer = nullptr;
    SettingsMenu* settingsMenu = nullptr;
    MixLevels* mixLevels = nullptr;
    MusicController* music = nullptr;
    /// The advert's jingle (null when presentation.json names none).
    host::AudioSource* advertMusic = nullptr;
    UIController* coinReadout = nullptr;
    CoinsEarnedMk3* tally = nullptr;
    TutorialSlides* tutorial = nullptr;
    /// The speed streaks' two sprites (a band's), which the game manager stretches; null without them.
    host::Transform* streakA = nullptr;
    host::Transform* streakB = nullptr;

    /// Makes the sound player, the volume settings (on the world's mixer, "master" exposed), the
    /// music and effects levels, the music (its source is the manager's `musicAsource`, enabled by
    /// the manager's start delay, or the one that has played the menu song since the splash),
    /// the coin read-out, the results tally (inactive), the tutorial (inactive) and the backdrop
    /// bands, and points the manager at them. Clips the art does not have are made as silent
    /// stand-ins under their names, so art loaded later takes their place.
    static PresentationScene Build(const PresentationData& data, GameManager& gm, host::World& world);
    /// Gives an earlier results screen its bars, dump and pace.
    static void Configure(const PresentationData& data, CoinsEarnedMk2& screen);
    /// Gives the long results screen its tick: a source on its object with the blip's clip (a
    /// silent stand-in of that name while the art has none).
    static void Configure(const PresentationData& data, CoinsEarned& screen, host::World& world);
};
