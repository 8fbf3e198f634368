/*
 * Reads effects.json, with the art and sounds it leans on, into one Assets value and looks up the
 * dress of an object by name. Load takes art, then sounds, then ReadEffects, because the effects
 * name clips and songs that must already be known. Inside ReadEffects the particle sprites come
 * before the muzzle flash and the dresses that refer to them, and the dresses are sorted at the
 * end so that DressFor can take the first match. The first fault stops the reading and is left in
 * the error string.
 */
#include "app/data/Assets.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/data/DataReader.h"
#include "host/DataFolder.h"

namespace {

using json = nlohmann::json;
constexpr const char* kFile = "effects.json";

// Same rule as the one in ArtData.cpp: the star may stand for nothing, but head and tail may not
// overlap, so "ab*b" matches "abb" and not "ab".
bool Matches(std::string_view pattern, std::string_view name) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return name.size() >= head.size() + tail.size() && name.substr(0, head.size()) == head &&
           name.substr(name.size() - tail.size()) == tail;
}

bool ColourPair(DataReader& r, const json& obj, host::Color& a, host::Color& b) {
    const json* c = r.Array("colour", false);
    // Null means either absent, where the caller's colours stay as they were and this is a
    // success, or of the wrong kind, where the reader has already failed.
    if (!c) return r.ok();
    if (c->size() != 2 || !(*c)[0].is_string() || !(*c)[1].is_string())
        return r.Fail("colour", "expected [\"#start\", \"#end\"]");
    // DataReader::Colour reads named fields, not array items, so the two strings are put into a
    // small object under made-up names.
    const json pair = {{"a", (*c)[0]}, {"b", (*c)[1]}};
    // A string of its own, because the inner message is to be wrapped in the outer reader's.
    // Writing it straight into the shared one would make r.Fail keep the inner text alone.
    std::string error;
    DataReader inner(r.Where(), "field \"colour\"", pair, error);
    if (!inner.Colour("a", a) || !inner.Colour("b", b)) return r.Fail("colour", error);
    (void)obj;
    return true;
}

bool ReadSound(DataReader& parent, const json& obj, const SoundData& sound, Assets::Sound& s, std::string& error) {
    // Where() begins with "effects.json: ", 12 + 2 characters, which are cut because the new
    // reader puts the file name in front again. The parent must have a non-empty entry: without
    // one its Where() is shorter than the cut and substr throws.
    DataReader r(kFile, parent.Where().substr(std::string(kFile).size() + 2) + ": sound", obj, error);
    if (!r.String("clip", s.clip) || !r.Float("volume", s.volume, 0.0f, 4.0f, false) ||
        !r.String("onTrigger", s.onTrigger, false))
        return false;
    host::Vec2 pitch{1, 1};
    if (!r.Vec2("pitch", pitch, 0.1f, 4.0f, false)) return false;
    // Each number is already within range here; this keeps pitchMin from ending up above pitchMax.
    if (pitch.x > pitch.y) return r.Fail("pitch", "the lowest pitch comes first");
    s.pitchMin = pitch.x;
    s.pitchMax = pitch.y;
    if (!sound.FindSound(s.clip)) return r.Fail("clip", "no sound \"" + s.clip + "\" in sounds.json");
    return r.Finish();
}

bool ReadParticles(const std::string& where, const json& obj, const Assets& assets, Assets::Particles& p,
                   std::string& error) {
    DataReader r(kFile, where, obj, error);
    if (!r.String("sprite", p.sprite)) return false;
    // Needs assets.particleSprites to be filled already, which ReadEffects does before it reaches
    // the dresses.
    if (!assets.particleSprites.count(p.sprite))
        return r.Fail("sprite", "\"" + p.sprite + "\" is not listed in \"particleSprites\"");
    if (!r.Int("burst", p.burst, 0, 200, false) || !r.String("onTrigger", p.onTrigger, false) ||
        !r.Int("triggerBurst", p.triggerBurst, 0, 200, false) || !r.Vec2("speed", p.speed, 0.0f, 100.0f, false) ||
        !r.Vec2("life", p.life, 0.01f, 20.0f, false) || !r.Vec2("size", p.size, 0.0f, 50.0f, false) ||
        !ColourPair(r, obj, p.colorStart, p.colorEnd) || !r.Float("direction", p.direction, -360.0f, 360.0f, false) ||
        !r.Float("spread", p.spread, 0.0f, 360.0f, false) || !r.Float("drag", p.drag, 0.0f, 20.0f, false) ||
        !r.Float("spin", p.spin, 0.0f, 3600.0f, false) || !r.Float("radius", p.radius, 0.0f, 20.0f, false) ||
        !r.Bool("align", p.align, false) || !r.Bool("additive", p.additive, false))
        return false;
    // A trigger alone is enough, since triggerBurst has a default of its own.
    if (p.burst == 0 && p.onTrigger.empty()) return r.FailEntry("neither \"burst\" nor \"onTrigger\": it never shows");
    return r.Finish();
}


}  // namespace

// Writes straight into `out`, so after a false return it is partly filled and should be dropped,
// as Load does. Songs and dresses are appended, so `out` should start out without them.
bool Assets::ReadEffects(const std::string& text, const SoundData& sound, Assets& out, std::string& error) {
    json root;
    // Every JSON error (a number too large for a double too), and no nesting deeper than the data needs.
    if (!DataReader::Parse(kFile, text, root, error)) return false;
    DataReader top(kFile, "", root, error);
    // Each section is looked up only if the one before was found, so a null anywhere runs down the
    // chain and the single test of firstRun covers them all. Finish may be called only after the
    // whole chain, or sections not yet asked for would count as unknown.
    const json* shake = top.Object("screenShake");
    const json* music = shake ? top.Object("music") : nullptr;
    const json* sprites = music ? top.Object("particleSprites") : nullptr;
    const json* flash = sprites ? top.Object("enemyMuzzleFlash") : nullptr;
    const json* dress = flash ? top.Object("dress") : nullptr;
    const json* cues = dress ? top.Object("cues") : nullptr;
    const json* burst = cues ? top.Object("chestBurst") : nullptr;
    const json* banner = burst ? top.Object("bossBanner") : nullptr;
    const json* firstRun = banner ? top.Object("firstRunPrompts") : nullptr;
    if (!firstRun || !top.Finish()) return false;
    DataReader bb(kFile, "section \"bossBanner\"", *banner, error);
    if (!bb.Float("seconds", out.bossBannerSeconds, 0.5f, 20.0f) || !bb.Finish()) return false;
    DataReader fr(kFile, "section \"firstRunPrompts\"", *firstRun, error);
    if (!fr.Float("seconds", out.firstRunPromptSeconds, 1.0f, 60.0f) || !fr.Finish()) return false;

    for (const auto& [name, value] : cues->items()) {
        // The wrapper only gives the reader an object to open on; ReadSound takes the cue's name
        // from it and checks `value` itself.
        const json wrapped = {{"sound", value}};
        DataReader r(kFile, "cue \"" + name + "\"", wrapped, error);
        Sound cue;
        if (!ReadSound(r, value, sound, cue, error)) return false;
        if (!cue.onTrigger.empty()) return r.Fail("onTrigger", "a cue plays at its screen's moment, not on a trigger");
        out.cues[name] = cue;
    }
    DataReader b(kFile, "section \"chestBurst\"", *burst, error);
    host::Vec2 speed{out.chestBurst.speedMin, out.chestBurst.speedMax};
    if (!b.Float("seconds", out.chestBurst.seconds, 0.1f, 10.0f) || !b.Vec2("speed", speed, 0.0f, 5000.0f) ||
        !b.Float("spread", out.chestBurst.spreadDegrees, 0.0f, 360.0f) ||
        !b.Float("gravity", out.chestBurst.gravity, 0.0f, 10000.0f) || !b.Finish())
        return false;
    // Vec2 holds both numbers to the same range but says nothing of their order.
    if (speed.x > speed.y) return b.Fail("speed", "the lowest speed comes first");
    out.chestBurst.speedMin = speed.x;
    out.chestBurst.speedMax = speed.y;

    DataReader sh(kFile, "section \"screenShake\"", *shake, error);
    if (!sh.Float("strength", out.shakeStrength, 0.0f, 2.0f) || !sh.Float("seconds", out.shakeSeconds, 0.0f, 2.0f) ||
        !sh.Finish())
        return false;

    DataReader m(kFile, "section \"music\"", *music, error);
    if (!m.String("menu", out.menuSong) || !m.Float("volume", out.musicVolume, 0.0f, 1.0f)) return false;
    if (!sound.FindSong(out.menuSong)) return m.Fail("menu", "no song \"" + out.menuSong + "\" in data/music");
    const json* gameplay = m.Array("gameplay");
    if (!gameplay || !m.Finish()) return false;
    if (gameplay->empty()) return m.Fail("gameplay", "needs at least one song");
    for (const json& g : *gameplay) {
        // The kind is tested first because get<std::string>() throws on anything but a string.
        if (!g.is_string() || !sound.FindSong(g.get<std::string>()))
            return m.Fail("gameplay", "no song " + g.dump() + " in data/music");
        out.gameplaySongs.push_back(g.get<std::string>());
    }

    for (const auto& [id, size] : sprites->items()) {
        // A size is a bare pair, while Vec2 reads a named field, so the pair is wrapped under
        // "size".
        const json wrapped = {{"size", size}};
        DataReader r(kFile, "particle sprite \"" + id + "\"", wrapped, error);
        host::Vec2 px;
        if (!r.Vec2("size", px, 1.0f, 4096.0f)) return false;
        out.particleSprites[id] = px;
    }

    DataReader f(kFile, "section \"enemyMuzzleFlash\"", *flash, error);
    if (!f.String("sprite", out.enemyMuzzleFlash) ||
        !f.Int("order", out.enemyMuzzleFlashOrder, -10000000, 10000000) || !f.Finish())
        return false;
    // Can be checked only now that particleSprites has been read in full.
    if (!out.particleSprites.count(out.enemyMuzzleFlash))
        return f.Fail("sprite", "\"" + out.enemyMuzzleFlash + "\" is not listed in \"particleSprites\"");

    for (const auto& [name, value] : dress->items()) {
        const std::string where = "dress \"" + name + "\"";
        DataReader r(kFile, where, value, error);
        Dress d;
        if (const json* s = r.Object("sound", false)) {
            d.hasSound = true;
            if (!ReadSound(r, *s, sound, d.sound, error)) return false;
        }
        // Object returns null for a "sound" of the wrong kind as well as for an absent one; this
        // stops at the former.
        if (!r.ok()) return false;
        if (const json* sizes = r.Array("sizeByShip", false)) {
            for (const json& v : *sizes) {
                // Compared as double, before narrowing to float, so a huge number is refused, not
                // turned into infinity.
                if (!v.is_number() || v.get<double>() <= 0.0 || v.get<double>() > 20.0)
                    return r.Fail("sizeByShip", "expected scales above 0 and at most 20, got " + DataReader::QuoteValue(v));
                d.sizeByShip.push_back(v.get<float>());
            }
            // An absent field leaves the list empty and is fine, but "[]" lands here with a size
            // of 0 and fails.
            if (d.sizeByShip.size() != 4)
                return r.Fail("sizeByShip", "needs a scale for each ship size: small, medium, large, huge");
        }
        // Also catches a "sizeByShip" that is not an array: the reader has failed by then, so Bool
        // returns false.
        if (!r.Bool("burstWhereMoved", d.burstWhereMoved, false)) return false;
        if (const json* list = r.Array("particles", false)) {
            for (size_t i = 0; i < list->size(); ++i) {
                Particles p;
                if (!ReadParticles(where + ": particles " + std::to_string(i), (*list)[i], out, p, error)) return false;
                d.particles.push_back(p);
            }
        }
        // Likewise returns false if "particles" was present but not an array.
        if (!r.Finish()) return false;
        out.dress.emplace_back(name, std::move(d));
    }
    // Exact names before patterns, longer patterns before shorter.
    std::stable_sort(out.dress.begin(), out.dress.end(), [](const auto& a, const auto& b) {
        // The star is compared before the length, so the exact name "boss" stays ahead of the
        // longer "bossShip*". DressFor depends on this order.
        const bool pa = a.first.find('*') != std::string::npos, pb = b.first.find('*') != std::string::npos;
        if (pa != pb) return !pa;
        return a.first.size() > b.first.size();
    });
    return true;
}

// The result is null at the first part that fails, and what was loaded until then is freed with
// it.
std::unique_ptr<Assets> Assets::Load(const std::string& dataFolder, std::string& error) {
    auto a = std::make_unique<Assets>();
    a->art = ArtData::Load(dataFolder, error);
    if (!a->art) return nullptr;
    a->sound = SoundData::Load(dataFolder, error);
    if (!a->sound) return nullptr;
    const std::string path = dataFolder + "/" + kFile;
    int number = 0;
    const std::optional<std::string> text = host::DataFolder::ReadFile(path, nullptr, &number);
    if (!text) {
        error = path + ": cannot be read (" + host::DataFolder::Reason(number) + ")";
        return nullptr;
    }
    if (!ReadEffects(*text, *a->sound, *a, error)) return nullptr;
    return a;
}

// Goes through the dresses in their sorted order, so the one reported is the first of that order,
// not of the file. With no names at all, any dress fails.
bool Assets::CheckDressNames(const std::vector<std::string>& names, std::string& error) const {
    for (const auto& entry : dress) {
        const std::string& pattern = entry.first;  // a named reference: clang 14 lambdas cannot take a binding
        if (std::any_of(names.begin(), names.end(), [&](const std::string& n) { return Matches(pattern, n); })) continue;
        error = std::string(kFile) + ": dress \"" + pattern + "\": no template or scene object " +
                (pattern.find('*') == std::string::npos ? "is called so" : "matches it") + ", so it would dress nothing";
        return false;
    }
    return true;
}

// The pointer leads into the `dress` vector and holds only until that vector is changed.
const Assets::Dress* Assets::DressFor(std::string_view name) const {
    for (const auto& [pattern, d] : dress)
        if (Matches(pattern, name)) return &d;
    return nullptr;
}
