#pragma once
// Which art each sprite of the game wears: data/art.json maps sprite ids (exactly, or by a pattern
// with one "*") to SVG files in data/art/ and says how each is drawn (additive blending, a flame's
// flicker, a flash after an animation trigger, flames under hulls, variants by scale). Load checks
// that every file named exists, reads as an SVG and gives itself a size within bounds
// (host/SvgSize.h), so a missing, damaged or oversized picture is reported at start-up with its
// name, not discovered mid-run.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Sprite.h"

namespace host {
class World;
}

struct ArtData {
    struct Entry {
        std::string file;  // full path
        host::SpriteBlend blend = host::SpriteBlend::Alpha;
        float flicker = 0.0f;
        std::string showOnTrigger;
        float showFor = 0.0f;
        bool behind = false;
        std::vector<host::Sprite::Variant> variants;  // full paths
    };

    /// The folder the art files are in (`dataFolder`/art).
    std::string folder;
    std::map<std::string, Entry, std::less<>> exact;
    /// Patterns with one "*", longest (most specific) first.
    std::vector<std::pair<std::string, Entry>> patterns;

    /// Reads `dataFolder`/art.json and checks every file it names under `dataFolder`/art.
    static std::unique_ptr<ArtData> Load(const std::string& dataFolder, std::string& error);
    /// The same from the text of art.json; `checkFiles` false skips the files (tests of the text).
    static std::unique_ptr<ArtData> FromText(const std::string& text, const std::string& artFolder, bool checkFiles,
                                             std::string& error);

    /// The entry for a sprite id: its exact entry, else the most specific matching pattern.
    const Entry* Match(std::string_view id) const;
    /// Gives `sprite` its art; false (sprite unchanged) when no entry matches its id.
    bool Apply(host::Sprite& sprite) const;
    /// Every file named, each once.
    std::vector<std::string> Files() const;
    /// Makes every sprite of `world` (those there and those added later) take its art; a sprite
    /// without an entry is reported once as a warning and drawn as its flat colour.
    void InstallInto(host::World& world) const;
};
