/*
 * Reads presentation.json section by section: the two result tallies, sounds, music, background
 * bands and tutorial slides. Each section has its own function, which takes its part from the
 * top-level reader and opens a reader of its own so messages name that section. Within a section
 * the fields are read first, Finish is called, and only then are arrays walked and values compared
 * with each other. The first fault stops the run, leaving `out` partly filled.
 */
#include "app/data/PresentationData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/data/DataReader.h"

namespace {

using nlohmann::json;

const std::string kFile = "presentation.json";
// A wide bound shared by speeds, weights and positions, which are held between 0 or its negative
// and this.
constexpr float kBig = 1.0e4f;
// The bars' message names three amounts, so fewer can't show them all; more are accepted.
constexpr int kMinimumEarlierBars = 3;

/// The AudioPlayer fields that take a clip, in declaration order.
const std::vector<std::string>& SoundFields() {
    // Each string is both the field name in the JSON and the key in `sounds`, so its spelling,
    // "purhcasedSfx" included, is part of the data format. Adding a name here makes that field
    // required.
    static const std::vector<std::string> fields = {
        "startButtonSfx", "settingsButtonSfx", "purhcasedSfx", "notEnoughCurrencySfx", "muteButtonSfx",
        "counterSfx",     "coinSfx",           "playerHit",    "equipShip",            "regularButton"};
    return fields;
}

// `entry` is the label used in messages, such as "band 2 sprite 0".
bool ReadImage(const json& v, const std::string& entry, PresentationData::Image& out, std::string& error) {
    DataReader r(kFile, entry, v, error);
    r.String("id", out.id);
    host::Vec2 size{static_cast<float>(out.widthPx), static_cast<float>(out.heightPx)};
    r.Vec2("size", size, 1, 8000);
    r.Colour("colour", out.colour, false);
    if (!r.Finish()) return false;
    if (out.id.empty()) return r.Fail("id", "must name the image");
    // The cast drops any fraction, so 64.9 becomes 64. The lower bound of 1 keeps the result from
    // becoming 0.
    out.widthPx = static_cast<int>(size.x);
    out.heightPx = static_cast<int>(size.y);
    return true;
}

// Appends to `out` in list order. Each image is added before it is read, so a failed one is left
// behind in the vector.
bool ReadImages(DataReader& r, const json* list, const std::string& entry, std::string_view field,
                std::vector<PresentationData::Image>& out, std::string& error) {
    // A null list can mean an optional field left out or one that was refused; the reader's state
    // tells the two apart, so only the first counts as success.
    if (!list) return r.ok();
    for (size_t i = 0; i < list->size(); ++i) {
        PresentationData::Image& image = out.emplace_back();
        if (!ReadImage((*list)[i], entry + " " + std::string(field) + " " + std::to_string(i), image, error))
            return false;
    }
    return true;
}

// An empty string is refused along with other types, so every name added can be looked up. The
// message gives the entry's index, counted from 0.
bool ReadNames(DataReader& r, const json& list, std::string_view field, std::vector<std::string>& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        const json& v = list[i];
        if (!v.is_string() || v.get<std::string>().empty())
            return r.Fail(field, "entry " + std::to_string(i) + " must be a clip name, got " + DataReader::QuoteValue(v));
        out.push_back(v.get<std::string>());
    }
    return true;
}

bool ReadTally(DataReader& top, PresentationData::Tally& t, std::string& error) {
    const json* v = top.Object("tally");
    if (!v) return false;
    DataReader r(kFile, "tally", *v, error);
    // The lower bound keeps the rate above zero.
    r.Float("fillRate", t.fillRate, 0.001f, kBig);
    r.Bool("debug", t.debug, false);
    r.String("counterClip", t.counterClip);
    r.Float("counterVolume", t.counterVolume, 0.0f, 1.0f, false);
    return r.Finish();
}

bool ReadEarlier(DataReader& top, PresentationData::EarlierTallies& e, std::string& error) {
    const json* v = top.Object("earlierTallies");
    if (!v) return false;
    DataReader r(kFile, "earlierTallies", *v, error);
    const json* bars = r.Array("bars");
    r.String("dumpName", e.dumpName, false);
    // The range lets zero and negatives through on purpose, so that the check after Finish can
    // refuse them with a message that says what the number means.
    r.Int("dumpSize", e.dumpSize, -1000000, 1000000);
    r.Float("baseSpeed", e.baseSpeed, 0, kBig);
    r.Float("howLongPauseBeforeBars", e.howLongPauseBeforeBars, 0, 60);
    r.String("blipClip", e.blipClip);
    // `bars` may be null until this has passed, so it isn't dereferenced above.
    if (!r.Finish()) return false;
    if (e.blipClip.empty()) return r.Fail("blipClip", "must name a clip");
    if (e.dumpSize <= 0)
        return r.Fail("dumpSize", "must be more than 0 (the dump units that make one coin), got " +
                                      std::to_string(e.dumpSize));
    if (bars->size() < static_cast<size_t>(kMinimumEarlierBars))
        return r.Fail("bars", "needs at least " + std::to_string(kMinimumEarlierBars) +
                                  " bars (ships destroyed, distance, coins collected), got " + std::to_string(bars->size()));
    for (size_t i = 0; i < bars->size(); ++i) {
        PresentationData::EarlierTallies::Bar& bar = e.bars.emplace_back();
        DataReader b(kFile, "earlierTallies bar " + std::to_string(i), (*bars)[i], error);
        b.String("name", bar.name);
        b.Float("weight", bar.weight, 0, kBig);
        b.String("extraText", bar.extraText, false);
        if (!b.Finish()) return false;
    }
    return true;
}

bool ReadSounds(DataReader& top, PresentationData& d, std::string& error) {
    const json* v = top.Object("sounds");
    if (!v) return false;
    DataReader r(kFile, "sounds", *v, error);
    // One loop fills the map from the field list, and the loop after Finish visits the same names
    // to refuse empty clips.
    for (const std::string& field : SoundFields()) r.String(field, d.sounds[field]);
    r.Float("silentSoundLength", d.silentSoundLength, 0.01f, 60);
    if (!r.Finish()) return false;
    for (const std::string& field : SoundFields())
        if (d.sounds[field].empty()) return r.Fail(field, "must name a clip");
    return true;
}

bool ReadMusic(DataReader& top, PresentationData::Music& m, std::string& error) {
    const json* v = top.Object("music");
    if (!v) return false;
    DataReader r(kFile, "music", *v, error);
    r.String("menuMusic", m.menuMusic);
    const json* songs = r.Array("allGameplayMusic");
    // Optional and, unlike the menu music, not checked for being empty.
    r.String("advertMusic", m.advertMusic, false);
    // Longer than the half second before its end at which a song hands over.
    r.Float("silentSongLength", m.silentSongLength, 1, 3600);
    if (!r.Finish()) return false;
    if (m.menuMusic.empty()) return r.Fail("menuMusic", "must name a clip");
    if (songs->empty()) return r.Fail("allGameplayMusic", "needs at least one song");
    return ReadNames(r, *songs, "allGameplayMusic", m.allGameplayMusic);
}

// Reads the bands in file order and checks each fully before the next is added. The rules between
// fields depend on `behaviour`: it settles how many sprites are needed and whether heights,
// streaks or sprite changes apply.
bool ReadBands(DataReader& top, std::vector<PresentationData::Band>& bands, std::string& error) {
    const json* list = top.Array("bands");
    if (!list) return false;
    const auto& kinds = PresentationData::BandBehaviours();
    for (size_t i = 0; i < list->size(); ++i) {
        // This reference points into the vector and holds only until the next emplace_back, so
        // nothing in the loop body may add another band.
        PresentationData::Band& band = bands.emplace_back();
        const std::string entry = "band " + std::to_string(i);
        DataReader r(kFile, entry, (*list)[i], error);
        r.String("behaviour", band.behaviour);
        r.Float("speedMultiplier", band.speedMultiplier, -kBig, kBig);
        const json* sprites = r.Array("sprites");
        r.Float("startingPosition", band.startingPosition, -kBig, kBig, false);
        r.Float("spriteLenght", band.spriteLenght, -kBig, kBig, false);
        r.Float("limit", band.limit, -kBig, kBig, false);
        r.Bool("canChangeSprite", band.canChangeSprite, false);
        const json* possible = r.Array("possibleSprites", false);
        r.Float("x", band.x, -kBig, kBig, false);
        r.Float("y", band.y, -kBig, kBig, false);
        r.Int("order", band.order, -1000000, 1000000, false);
        r.Float("scale", band.scale, 0.001f, 1000, false);
        const json* heights = r.Array("heights", false);
        r.Bool("speedStreaks", band.speedStreaks, false);
        if (!r.Finish()) return false;
        if (heights) {
            for (const json& h : *heights) {
                // The type test comes first, as asking a non-number for a double would throw.
                if (!h.is_number() || std::abs(h.get<double>()) > 50.0)
                    return r.Fail("heights", "expected heights between -50 and 50, got " + DataReader::QuoteValue(h));
                band.heights.push_back(h.get<float>());
            }
            // Heights are all or nothing: once the field is present, even an empty list fails,
            // since exactly two are needed.
            if (band.behaviour != "element" || band.heights.size() != 2)
                return r.Fail("heights", "an \"element\" band gives its two sprites two heights");
        }
        if (band.speedStreaks && band.behaviour != "element")
            return r.Fail("speedStreaks", "the streaks are an \"element\" band's two sprites");
        // At most one band may hold the streaks. The bound j + 1 leaves out the last element,
        // which is this band itself; with three bands read, only 0 and 1 are looked at.
        if (band.speedStreaks)
            for (size_t j = 0; j + 1 < bands.size(); ++j)
                if (bands[j].speedStreaks) return r.Fail("speedStreaks", "band " + std::to_string(j) + " holds the streaks already");
        if (std::find(kinds.begin(), kinds.end(), band.behaviour) == kinds.end())
            return r.Fail("behaviour", DataReader::Quote(band.behaviour) +
                                           " is not a band behaviour (conveyor, element, pan, leftMoving)");
        const bool twoSprites = band.behaviour == "conveyor" || band.behaviour == "element";
        // A conveyor or element needs exactly two sprites, a pan or leftMoving exactly one, so a
        // third sprite is refused as firmly as a missing one.
        const size_t needed = twoSprites ? 2 : 1;
        if (sprites->size() != needed)
            return r.Fail("sprites", "needs exactly " + std::to_string(needed) + " image" + (needed == 2 ? "s" : "") +
                                         " for a " + band.behaviour + " band, got " + std::to_string(sprites->size()));
        if (!ReadImages(r, sprites, entry, "sprite", band.sprites, error)) return false;
        // The null test must precede empty(), as the list is optional. Other behaviours may set
        // canChangeSprite without giving any images.
        if (band.behaviour == "element" && band.canChangeSprite && (!possible || possible->empty()))
            return r.Fail("possibleSprites", "needs at least one image when canChangeSprite is set");
        if (!ReadImages(r, possible, entry, "possibleSprite", band.possibleSprites, error)) return false;
    }
    return true;
}

// An empty list passes and gives no slides. Each slide needs both a title and a slide image,
// labelled for example "tutorial slide 0 title" in messages.
bool ReadTutorial(DataReader& top, std::vector<PresentationData::Slide>& slides, std::string& error) {
    const json* list = top.Array("tutorial");
    if (!list) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        PresentationData::Slide& s = slides.emplace_back();
        const std::string entry = "tutorial slide " + std::to_string(i);
        DataReader r(kFile, entry, (*list)[i], error);
        const json* title = r.Object("title");
        const json* slide = r.Object("slide");
        if (!r.Finish()) return false;
        if (!ReadImage(*title, entry + " title", s.title, error)) return false;
        if (!ReadImage(*slide, entry + " slide", s.slide, error)) return false;
    }
    return true;
}

}  // namespace

const std::vector<std::string>& PresentationData::FileNames() {
    static const std::vector<std::string> names = {kFile};
    return names;
}

const std::vector<std::string>& PresentationData::BandBehaviours() {
    // ReadBands checks `behaviour` against this list, but its sprite count and its message name
    // the behaviours themselves, so a new one must be added there as well.
    static const std::vector<std::string> kinds = {"conveyor", "element", "pan", "leftMoving"};
    return kinds;
}

bool PresentationData::Read(const std::map<std::string, std::string>& files, PresentationData& out, std::string& error) {
    const auto it = files.find(kFile);
    if (it == files.end()) {
        error = kFile + ": file missing";
        return false;
    }
    json root;
    if (!DataReader::Parse(kFile, it->second, root, error)) return false;
    DataReader top(kFile, "", root, error);
    // The || chain stops at the first section that fails, so the order here decides which fault is
    // reported when there are several.
    if (!ReadTally(top, out.tally, error) || !ReadEarlier(top, out.earlierTallies, error) ||
        !ReadSounds(top, out, error) || !ReadMusic(top, out.music, error) ||
        !ReadBands(top, out.bands, error) || !ReadTutorial(top, out.tutorial, error))
        return false;
    // Comes last, once every section has been asked for through `top`.
    return top.Finish();
}
