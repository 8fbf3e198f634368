#pragma once
// The designer data of the results screens, sound, music, backdrop and tutorial
// (presentation.json): the run tally's rate, the earlier tallies' bars and paces, the clip of each
// sound effect, the songs, the scrolling bands and the tutorial slides. (The volume sliders' range is
// part of the screens' layout.)
//
// Read as part of GameData, by the same strict rules. Refused with the file, the entry and the
// field: no gameplay song, a band with `canChangeSprite` and no `possibleSprites`, fewer than three
// bars of the earlier tallies, a dump size of 0 or less, an unknown band behaviour.

#include <map>
#include <string>
#include <vector>

#include "host/Color.h"


struct PresentationData {
    /// An image: its art id, its size in pixels at 100 pixels per world unit, its stand-in colour.
    struct Image {
        std::string id;
        int widthPx = 100;
        int heightPx = 100;
        host::Color colour = host::Color::White();
    };

    struct Tally {
        float fillRate = 1.0f;
        bool debug = false;
        /// The counting sound's clip, and its volume (0 to 1) under the interface sounds' level.
        std::string counterClip = "counter";
        float counterVolume = 1.0f;
    } tally;

    /// The earlier results screens (placed by no scene of ours; kept ready for one that does).
    struct EarlierTallies {
        struct Bar {
            std::string name;
            float weight = 1.0f;
            std::string extraText;
        };
        /// Ships destroyed, distance, coins collected: at least three.
        std::vector<Bar> bars;
        std::string dumpName = "dump";
        /// Dump units that make one coin; more than 0.
        int dumpSize = 10;
        float baseSpeed = 20.0f;
        float howLongPauseBeforeBars = 0.5f;
        /// The tick of the long tally's count (CoinsEarned's blip).
        std::string blipClip = "blip";
    } earlierTallies;

    /// Clip names by AudioPlayer field ("startButtonSfx" → "start", ...).
    std::map<std::string, std::string> sounds;
    /// Length of the silent stand-in of a sound effect the art does not have.
    float silentSoundLength = 0.25f;

    struct Music {
        std::string menuMusic = "MainMenu";
        /// At least one.
        std::vector<std::string> allGameplayMusic;
        /// The jingle the simulated advert plays while the game's music waits ("" for none).
        std::string advertMusic;
        /// Length of the silent stand-in of a song the art does not have.
        float silentSongLength = 120.0f;
    } music;

    /// A scrolling band: "conveyor" (BackgroundConveyor), "element" (ConveyorElement), "pan"
    /// (BackgroundPan) or "leftMoving" (LeftMovingElement).
    struct Band {
        std::string behaviour;
        float speedMultiplier = 1.0f;
        /// Two images for the two-sprite bands, one for the others.
        std::vector<Image> sprites;
        float startingPosition = -10.0f;
        float spriteLenght = 0.0f;
        float limit = -50.0f;
        bool canChangeSprite = false;
        std::vector<Image> possibleSprites;
        /// Where a single-sprite band starts, and the drawing order of every band sprite.
        float x = 0.0f, y = 0.0f;
        int order = 0;
        /// Scale of the band's sprites.
        float scale = 1.0f;
        /// An "element" band's two sprites may ride at these heights (world y) instead of on the
        /// band's axis: each rides a carrier that the band moves and wraps.
        std::vector<float> heights;
        /// The band's two sprites are the speed streaks, which the game manager stretches with the
        /// world speed (at most one band).
        bool speedStreaks = false;
    };
    std::vector<Band> bands;

    struct Slide {
        Image title;
        Image slide;
    };
    std::vector<Slide> tutorial;

    /// The file read, in the data folder.
    static const std::vector<std::string>& FileNames();
    static const std::vector<std::string>& BandBehaviours();
    /// Reads presentation.json from `files` (texts by file name); false with `error` on the first fault.
    static bool Read(const std::map<std::string, std::string>& files, PresentationData& out, std::string& error);
};
