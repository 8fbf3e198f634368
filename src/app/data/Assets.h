#pragma once
// The game's looks and sounds as designer data, read once at start-up: the art of every sprite
// (art.json and data/art/), the synthesised sounds and songs (sounds.json and data/music/), and
// effects.json, which says how the scene is dressed (scene/Dressing.h does it): which sound each pooled template or scene object plays
// and how loud (when it appears, or at an animation trigger such as a hit), which particles burst
// when it appears or is hit, the flashes at enemy muzzles, the music's volume, the screen shake on
// the player's hits, the screens' own cues (the chest, a daily completed, a boss's warning) and the
// chest's burst of coins. (The interface sounds and the songs'
// roles are named in presentation.json.)

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/data/ArtData.h"
#include "app/data/SoundData.h"
#include "host/Color.h"
#include "host/Vec2.h"

namespace host {
class GameObject;
class World;
}

struct Assets {
    struct Sound {
        std::string clip;
        float volume = 1.0f;
        float pitchMin = 1.0f, pitchMax = 1.0f;
        /// Plays each time the object's animator fires this trigger (a hit) instead of when the
        /// object appears; empty for the latter.
        std::string onTrigger;
    };
    /// The coins that burst out of the opened daily chest (canvas pixels and seconds).
    struct ChestBurst {
        float seconds = 1.2f;
        float speedMin = 380.0f, speedMax = 560.0f;
        float spreadDegrees = 110.0f;
        float gravity = 900.0f;
    };
    struct Particles {
        std::string sprite;
        int burst = 0;
        std::string onTrigger;
        int triggerBurst = 6;
        host::Vec2 speed{1, 4}, life{0.3f, 0.8f}, size{0.2f, 0.05f};
        host::Color colorStart = host::Color::White();
        host::Color colorEnd{1, 1, 1, 0};
        float direction = 0.0f, spread = 360.0f, drag = 1.5f, spin = 0.0f, radius = 0.0f;
        bool align = false, additive = true;
    };
    struct Dress {
        bool hasSound = false;
        Sound sound;
        std::vector<Particles> particles;
        /// An explosion's scale for a dying ship of each size (small, medium, large, huge); empty
        /// for an effect that keeps its size.
        std::vector<float> sizeByShip;
        /// The appearance bursts start a frame step late, from where the object is moved right
        /// after it appears (the wreck).
        bool burstWhereMoved = false;
    };

    std::unique_ptr<ArtData> art;
    /// Whether the clips get samples: a headless run that writes no sound file only needs their
    /// lengths, and skips the synthesiser altogether.
    bool renderSound = true;
    std::unique_ptr<SoundData> sound;
    float shakeStrength = 0.16f, shakeSeconds = 0.22f;
    std::string menuSong;
    std::vector<std::string> gameplaySongs;
    float musicVolume = 0.5f;
    /// The flash drawn at an enemy's muzzles for a moment after each shot, and its drawing order.
    std::string enemyMuzzleFlash;
    int enemyMuzzleFlashOrder = 0;
    /// Particle art by sprite id, with its size in pixels.
    std::map<std::string, host::Vec2, std::less<>> particleSprites;
    /// By template or scene object name; a name with one "*" is a pattern.
    std::vector<std::pair<std::string, Dress>> dress;
    /// The screens' own sounds by cue name ("chest", "dailyComplete", "bossWarning").
    std::map<std::string, Sound, std::less<>> cues;
    ChestBurst chestBurst;
    /// Seconds the HUD's warning banner shows as a boss appears.
    float bossBannerSeconds = 3.0f;
    /// Seconds the steering and firing prompts show at the start of a player's first run.
    float firstRunPromptSeconds = 6.0f;

    /// Reads art.json, sounds.json, music/*.json and effects.json under `dataFolder`; null and
    /// `error` naming the file, entry and field of the first fault.
    static std::unique_ptr<Assets> Load(const std::string& dataFolder, std::string& error);
    /// effects.json alone, checked against `sound`'s clips (tests).
    static bool ReadEffects(const std::string& text, const SoundData& sound, Assets& out, std::string& error);

    /// The dress for an object name, or null.
    const Dress* DressFor(std::string_view name) const;
    /// Checks that every dress names (or, as a pattern, matches) one of `names`, the objects the
    /// scene will have: false with `error` naming effects.json and the first dress that would
    /// dress nothing.
    bool CheckDressNames(const std::vector<std::string>& names, std::string& error) const;
};
