/*
 * Turns the JSON texts of the sound effects and songs into the synthesiser's structures, checking
 * each value on the way. Load gathers the files from a folder into a map of texts and hands it to
 * FromTexts, which reads sounds.json first, because its levels are copied into the effects and the
 * songs, and then each "music/" entry. Names that link one part to another (category, instrument,
 * pattern, section) are resolved while reading, into copied levels or vector indices, so what is
 * named has to be read before what names it. The first fault fills the shared error string and the
 * caller gets null, not a half-read SoundData.
 */
#include "app/data/SoundData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/data/DataReader.h"
#include "host/DataFolder.h"

namespace {

using json = nlohmann::json;
namespace synth = host::synth;

// Every JSON error (a number too large for a double too), and no nesting deeper than the data needs.
bool Parse(const std::string& file, const std::string& text, json& out, std::string& error) {
    return DataReader::Parse(file, text, out, error);
}

// A field that is either one number or a pair [from, to].
bool Range(DataReader& r, std::string_view field, float& a, float& b, float min, float max, const json& obj) {
    // The field is looked up here, outside the reader, to see which form it has, so obj must be
    // the same object that r reads. A single number sets both ends: 800 gives 800 to 800, while
    // [200, 4000] gives 200 to 4000.
    const auto it = obj.find(std::string(field));
    if (it != obj.end() && it->is_number()) {
        if (!r.Float(field, a, min, max, false)) return false;
        b = a;
        return true;
    }
    // An absent field also comes this way. The pair starts from the caller's values and the read
    // is optional, so the defaults are handed back and no error is raised; a caller that insists
    // on the field has to check for it, as ReadLayer does for "cutoff".
    host::Vec2 v{a, b};
    if (!r.Vec2(field, v, min, max, false)) return false;
    a = v.x;
    b = v.y;
    return true;
}

// Reads one layer of a sound effect or, with instrument set, of a song's instrument; the flag
// decides only how the pitch is given. Fields missing from the JSON leave what the fresh Layer
// holds, apart from those given a default of their own here, such as the sweep, vibrato and seed.
bool ReadLayer(const std::string& file, const std::string& where, const json& obj, bool instrument,
               synth::Layer& l, std::string& error) {
    DataReader r(file, where, obj, error);
    if (!r.ok()) return false;
    std::string wave;
    if (!r.String("wave", wave)) return false;
    static const std::map<std::string, synth::Wave, std::less<>> kWaves = {
        {"sine", synth::Wave::Sine},   {"square", synth::Wave::Square}, {"triangle", synth::Wave::Triangle},
        {"saw", synth::Wave::Saw},     {"noise", synth::Wave::Noise}};
    const auto w = kWaves.find(wave);
    if (w == kWaves.end()) return r.Fail("wave", "\"" + wave + "\" is not one of sine, square, triangle, saw, noise");
    l.wave = w->second;
    // A ratio of 1 is the note itself, so a layer with neither "freq" nor "ratio" plays at the
    // note's pitch. A ratio of [2, 1] slides from an octave above down to the note.
    if (instrument) {
        // Instrument layers follow the note: frequencies are ratios to it unless "freq" fixes them.
        l.freqStart = l.freqEnd = 1.0f;
        // "freq" wins over "ratio" and sets fixedPitch, which marks the two values as frequencies
        // and no longer as ratios; their allowed range changes with it, from 0.01 to 16 up to 0 to
        // 20000.
        if (obj.contains("freq")) {
            l.fixedPitch = true;
            if (!Range(r, "freq", l.freqStart, l.freqEnd, 0.0f, 20000.0f, obj)) return false;
        } else if (!Range(r, "ratio", l.freqStart, l.freqEnd, 0.01f, 16.0f, obj)) {
            return false;
        }
    } else if (!Range(r, "freq", l.freqStart, l.freqEnd, 0.0f, 20000.0f, obj)) {
        return false;
    }
    std::string sweep = "exp";
    if (!r.String("sweep", sweep, false)) return false;
    if (sweep != "exp" && sweep != "linear") return r.Fail("sweep", "\"" + sweep + "\" is not exp or linear");
    l.sweep = sweep == "linear" ? synth::Sweep::Linear : synth::Sweep::Exponential;
    if (!r.Float("duty", l.duty, 0.01f, 0.99f, false) || !r.Float("gain", l.gain, 0.0f, 4.0f, false) ||
        !r.Float("start", l.start, 0.0f, 60.0f, false) || !r.Float("length", l.length, 0.0f, 60.0f, false))
        return false;
    // An envelope is given whole or not at all. The elements are read straight from the JSON, past
    // the reader's own checks, so their kind has to be tested before get<float> and their bounds
    // after it.
    if (const json* env = r.Array("env", false)) {
        if (env->size() != 4 || !std::all_of(env->begin(), env->end(), [](const json& v) { return v.is_number(); }))
            return r.Fail("env", "expected [attack, decay, sustain, release], four numbers");
        const float a = (*env)[0].get<float>(), d = (*env)[1].get<float>(), s = (*env)[2].get<float>(),
                    rel = (*env)[3].get<float>();
        // Sustain is a level and the other three are times, hence the separate limits: [0.01, 0.2,
        // 0.5, 0.3] passes, while a sustain of 2 is refused although a decay of 2 is fine.
        if (a < 0 || a > 30 || d < 0 || d > 30 || s < 0 || s > 1 || rel < 0 || rel > 30)
            return r.Fail("env", "attack, decay and release lie in [0, 30] seconds, sustain in [0, 1]");
        l.attack = a;
        l.decay = d;
        l.sustain = s;
        l.release = rel;
    }
    // A null from the optional Array can mean an absent field or a faulty one. Only the reader's
    // state tells them apart, so it is asked before going on; the same holds after the filter
    // below.
    if (!r.ok()) return false;
    // Rate first, depth second. Starting from zeros means that a layer without the field has no
    // vibrato.
    host::Vec2 vibrato{0, 0};
    if (!r.Vec2("vibrato", vibrato, 0.0f, 40.0f, false)) return false;
    l.vibratoRate = vibrato.x;
    l.vibratoDepth = vibrato.y;
    int seed = 1;
    if (!r.Int("seed", seed, 0, 1000000, false)) return false;
    // The bounds just checked keep the seed between 0 and 1000000, so the cast to unsigned cannot
    // change it.
    l.seed = static_cast<uint32_t>(seed);
    // The nested object gets a reader of its own, so a fault inside it is reported under the
    // layer's place followed by ": filter".
    if (const json* f = r.Object("filter", false)) {
        DataReader fr(file, where + ": filter", *f, error);
        std::string type;
        if (!fr.String("type", type)) return false;
        if (type == "lowpass") l.filter = synth::FilterType::LowPass;
        else if (type == "highpass") l.filter = synth::FilterType::HighPass;
        else if (type == "bandpass") l.filter = synth::FilterType::BandPass;
        else return fr.Fail("type", "\"" + type + "\" is not lowpass, highpass or bandpass");
        // Range is given the filter object here, not the layer's, because it looks the field up by
        // itself.
        if (!Range(fr, "cutoff", l.cutoffStart, l.cutoffEnd, 10.0f, 20000.0f, *f) ||
            !fr.Float("q", l.resonance, 0.1f, 20.0f, false) || !fr.Finish())
            return false;
        // Range lets a missing field through, so the cutoff, which a filter must have, is asked
        // for separately.
        if (!f->contains("cutoff")) return fr.Fail("cutoff", "missing (required: a number or [from, to])");
    }
    if (!r.ok()) return false;
    return r.Finish();
}

// Shared by effects and instruments. It works on the caller's reader and leaves Finish to the
// caller, which may still have fields to read. Layers are numbered from zero in messages, so the
// first is "layer 0".
bool ReadLayers(const std::string& file, const std::string& where, DataReader& r, bool instrument,
                std::vector<synth::Layer>& out, std::string& error) {
    const json* layers = r.Array("layers");
    if (!layers) return false;
    if (layers->empty()) return r.Fail("layers", "needs at least one layer");
    for (size_t i = 0; i < layers->size(); ++i) {
        synth::Layer l;
        if (!ReadLayer(file, where + ": layer " + std::to_string(i), (*layers)[i], instrument, l, error)) return false;
        out.push_back(l);
    }
    return true;
}

// Has to run before the sounds are read, since each sound copies its category's level out of this
// map.
bool ReadLevels(const std::string& file, const json& levels, SoundData& out, std::string& error) {
    for (const auto& [name, value] : levels.items()) {
        DataReader r(file, "level \"" + name + "\"", value, error);
        synth::Level l;
        l.set = true;
        if (!r.Float("loudness", l.loudness, -60.0f, 0.0f) || !r.Float("peak", l.peak, -60.0f, 0.0f) ||
            !r.Float("window", l.window, 0.001f, 60.0f) || !r.Finish())
            return false;
        // Equal values pass: a loudness of -20 allows a peak of -20 or -6, but not -24.
        if (l.peak < l.loudness) return r.Fail("peak", "lies below the loudness");
        out.levels[name] = l;
    }
    return true;
}

bool ReadSounds(const std::string& text, SoundData& out, std::string& error) {
    const std::string file = "sounds.json";
    json root;
    if (!Parse(file, text, root, error)) return false;
    DataReader top(file, "", root, error);
    const json* levels = top.Object("levels", false);
    if (levels && !ReadLevels(file, *levels, out, error)) return false;
    // If "levels" was present but faulty, its pointer is null just as when it is absent; ok()
    // stops the read in that case instead of going on without levels.
    const json* sounds = top.ok() ? top.Object("sounds") : nullptr;
    if (!sounds || !top.Finish()) return false;
    for (const auto& [name, value] : sounds->items()) {
        const std::string where = "sound \"" + name + "\"";
        DataReader r(file, where, value, error);
        synth::Sound s;
        s.name = name;
        std::string category;
        if (!r.String("category", category, false)) return false;
        if (!category.empty()) {
            // The level is copied into the sound, so later changes to the map do not reach it. A
            // sound that names no category skips this and keeps the level it was created with.
            const auto level = out.levels.find(category);
            if (level == out.levels.end()) return r.Fail("category", "no level \"" + category + "\" in \"levels\"");
            s.level = level->second;
        }
        if (!r.Float("length", s.length, 0.01f, 30.0f) || !r.Float("gain", s.gain, 0.0f, 4.0f, false)) return false;
        if (!ReadLayers(file, where, r, false, s.layers, error) || !r.Finish()) return false;
        out.sounds.push_back(std::move(s));
    }
    return true;
}

/// "m:ss", or "h:mm:ss" from an hour.
std::string Clock(double seconds) {
    // Rounding up keeps a song just over the limit from being shown as equal to it: 300.2 seconds
    // reads "5:01", not "5:00". From an hour on, 3725 seconds reads "1:02:05".
    const auto whole = static_cast<long long>(std::ceil(seconds));
    char text[48];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

std::string Number(float v) {
    char text[32];
    // %g drops trailing zeros, so a tempo shows as "120" or "92.5" where std::to_string would give
    // six decimals.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Reads one song from the bottom up: instruments, then patterns that play them, then sections made
// of patterns, then the order of sections. The score keeps only indices into its own vectors, so
// those vectors may be appended to but not reordered once something refers to them.
bool ReadScore(const std::string& file, const std::string& text, synth::Score& score, std::string& error) {
    json root;
    if (!Parse(file, text, root, error)) return false;
    DataReader top(file, "", root, error);
    if (!top.String("name", score.name) || !top.Float("tempo", score.tempo, 30.0f, 300.0f) ||
        !top.Int("beatsPerBar", score.beatsPerBar, 1, 16, false) ||
        !top.Int("stepsPerBeat", score.stepsPerBeat, 1, 16, false) || !top.Float("gain", score.gain, 0.0f, 4.0f, false))
        return false;
    // Each step is tried only if the one before succeeded, so a failure leads straight to the
    // single test below, and past it all four pointers can be used.
    const json* instruments = top.Object("instruments");
    const json* patterns = instruments ? top.Object("patterns") : nullptr;
    const json* sections = patterns ? top.Object("sections") : nullptr;
    const json* order = sections ? top.Array("order") : nullptr;
    if (!order || !top.Finish()) return false;

    // Needed only while reading, to turn names into positions. JSON objects are walked in key
    // order, so instruments "bass" and "lead" become 0 and 1 wherever they stand in the file.
    std::map<std::string, int, std::less<>> instrumentIndex, patternIndex, sectionIndex;
    for (const auto& [name, value] : instruments->items()) {
        const std::string where = "instrument \"" + name + "\"";
        DataReader r(file, where, value, error);
        synth::Instrument inst;
        inst.name = name;
        if (!r.Float("gain", inst.gain, 0.0f, 4.0f, false) ||
            !ReadLayers(file, where, r, true, inst.layers, error) || !r.Finish())
            return false;
        // Taken before the push, when the vector's size is the position the new entry will get.
        // Patterns and sections do the same.
        instrumentIndex[name] = static_cast<int>(score.instruments.size());
        score.instruments.push_back(std::move(inst));
    }
    for (const auto& [name, value] : patterns->items()) {
        DataReader r(file, "pattern \"" + name + "\"", value, error);
        synth::Pattern p;
        p.name = name;
        std::string instrument, notes;
        if (!r.String("instrument", instrument) || !r.String("notes", notes) || !r.Finish()) return false;
        const auto it = instrumentIndex.find(instrument);
        if (it == instrumentIndex.end()) return r.Fail("instrument", "no instrument \"" + instrument + "\"");
        p.instrument = it->second;
        std::istringstream in(notes);
        std::string token;
        // Steps are split at white space of any length, so notes can be lined up in columns: "C4 -
        // . x" is four steps.
        while (in >> token) {
            float step = 0.0f;
            if (!synth::ParseStep(token, step))
                return r.Fail("notes", "\"" + token + "\" is not a note (such as C4 or F#3), x, X, - or .");
            p.steps.push_back(step);
        }
        if (p.steps.empty()) return r.Fail("notes", "needs at least one step");
        patternIndex[name] = static_cast<int>(score.patterns.size());
        score.patterns.push_back(std::move(p));
    }
    for (const auto& [name, value] : sections->items()) {
        DataReader r(file, "section \"" + name + "\"", value, error);
        synth::Section s;
        s.name = name;
        if (!r.Int("bars", s.bars, 1, 256) || !r.Int("transpose", s.transpose, -24, 24, false)) return false;
        const json* list = r.Array("patterns");
        if (!list || !r.Finish()) return false;
        for (const json& p : *list) {
            // An entry that is not a string is treated as an unknown name, which avoids the
            // exception get would throw; dump then shows it as written in JSON. An empty list is
            // accepted and gives a section of bars without patterns.
            const auto it = p.is_string() ? patternIndex.find(p.get<std::string>()) : patternIndex.end();
            if (it == patternIndex.end()) return r.Fail("patterns", "no pattern " + p.dump());
            s.patterns.push_back(it->second);
        }
        sectionIndex[name] = static_cast<int>(score.sections.size());
        score.sections.push_back(std::move(s));
    }
    // A section may be named several times, and each mention adds its index and its bars again.
    for (const json& s : *order) {
        const auto it = s.is_string() ? sectionIndex.find(s.get<std::string>()) : sectionIndex.end();
        if (it == sectionIndex.end()) return top.Fail("order", "no section " + s.dump());
        score.order.push_back(it->second);
    }
    if (score.order.empty()) return top.Fail("order", "needs at least one section");
    double bars = 0.0;
    for (const int s : score.order) bars += score.sections[static_cast<size_t>(s)].bars;
    // Bars times beats a bar gives beats, and 60 / tempo is the seconds each one lasts: 150 bars
    // of 4 beats at 120 make exactly 300 seconds and pass, 151 make 302 and are refused as "5:02".
    // The tempo is at least 30 by now, so the division is sound.
    const double seconds = bars * score.beatsPerBar * 60.0 / static_cast<double>(score.tempo);
    if (seconds > SoundData::kMaxSongSeconds)
        return top.Fail("order", "the song lasts " + Clock(seconds) + " (" + std::to_string(static_cast<int64_t>(bars)) +
                                     " bars at tempo " + Number(score.tempo) + ", " + std::to_string(score.beatsPerBar) +
                                     " beats a bar); a song lasts at most " + Clock(SoundData::kMaxSongSeconds));
    return true;
}

// The whole file, or nothing with `error` naming it and the reason.
std::optional<std::string> ReadText(const std::filesystem::path& p, std::string& error) {
    // Receives the error number of a failed read, which Reason turns into words for the message.
    int number = 0;
    std::optional<std::string> text = host::DataFolder::ReadFile(p.string(), nullptr, &number);
    if (!text) error = p.string() + ": cannot be read (" + host::DataFolder::Reason(number) + ")";
    return text;
}

}  // namespace

std::unique_ptr<SoundData> SoundData::FromTexts(const std::map<std::string, std::string>& files, std::string& error) {
    auto data = std::make_unique<SoundData>();
    const auto sounds = files.find("sounds.json");
    if (sounds == files.end()) {
        error = "sounds.json: missing";
        return nullptr;
    }
    if (!ReadSounds(sounds->second, *data, error)) return nullptr;
    // The map is sorted by key, which puts the songs in file-name order. Keys without the "music/"
    // prefix are passed over, sounds.json among them.
    for (const auto& [name, text] : files) {
        if (name.rfind("music/", 0) != 0) continue;
        synth::Score score;
        if (!ReadScore(name, text, score, error)) return nullptr;
        // The name inside the score counts, not the file's, so two files can clash. Checking
        // before the push keeps the song from finding itself.
        if (data->FindSong(score.name)) {
            error = name + ": field \"name\": another song is already called \"" + score.name + "\"";
            return nullptr;
        }
        // Every song is music: it takes that level when sounds.json gives one.
        if (const auto level = data->levels.find(SoundData::kMusicLevel); level != data->levels.end())
            score.level = level->second;
        data->songs.push_back(std::move(score));
    }
    return data;
}

std::unique_ptr<SoundData> SoundData::Load(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    const fs::path root(folder);
    std::optional<std::string> sounds = ReadText(root / "sounds.json", error);
    if (!sounds) return nullptr;
    files["sounds.json"] = std::move(*sounds);
    // With an error code given, a music folder that cannot be opened yields an empty range instead
    // of an exception, and the result then has no songs.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root / "music", ec)) {
        if (entry.path().extension() != ".json") continue;
        // The key has the form FromTexts expects and is also the file name its messages show.
        // Folder listings come in no fixed order; storing by key in the map sorts them.
        const std::string key = "music/" + entry.path().filename().string();
        std::optional<std::string> text = ReadText(entry.path(), error);
        // One song that cannot be read fails the whole load.
        if (!text) return nullptr;
        files[key] = std::move(*text);
    }
    return FromTexts(files, error);
}

const host::synth::Sound* SoundData::FindSound(std::string_view name) const {
    // A linear search that gives null for an unknown name. The pointer leads into the vector, so
    // it holds only while the SoundData lives and its list is not changed; FindSong works the same
    // way.
    for (const auto& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

const host::synth::Score* SoundData::FindSong(std::string_view name) const {
    for (const auto& s : songs)
        if (s.name == name) return &s;
    return nullptr;
}
